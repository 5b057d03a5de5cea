// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calls a function on the receiver's thread whenever one of a few settings changes, whoever wrote it,
// for as long as the observation and the object the settings are reached through both live.
#include <QObject>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/support/user_defaults.h"

namespace sorvane {

class SettingsObservation final {
public:
    SettingsObservation() = default;
    ~SettingsObservation() { stop(); }
    SettingsObservation(const SettingsObservation&) = delete;
    SettingsObservation& operator=(const SettingsObservation&) = delete;

    // Observes `keys` of `settings` and calls `changed` on `receiver`'s thread, never after the
    // receiver is gone; replaces an earlier observation. `owner` is the object the settings are
    // reached through (a store holding them): once it is destroyed the settings may be too, and
    // they are no longer touched. Without an owner the settings outlive the observation.
    void start(support::UserDefaults& settings, const QObject* owner, std::initializer_list<std::string_view> keys,
               QObject* receiver, std::function<void()> changed);
    void stop();
    // The settings observed, none before a start or once their owner is gone.
    support::UserDefaults* settings() const { return settings_ && (owner_ || !hasOwner_) ? settings_ : nullptr; }

private:
    support::UserDefaults* settings_ = nullptr;
    QPointer<const QObject> owner_;
    bool hasOwner_ = false;
    std::vector<support::UserDefaults::ObserverId> ids_;
};

}  // namespace sorvane
