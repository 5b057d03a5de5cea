// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the on-device language model can be used, as one observable verdict made at construction.
// Linux has no such model, so the platform answer here is always "device not eligible".
#include <QObject>

#include <functional>
#include <optional>

namespace sorvane {

class OnDeviceModelGate final : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum class State {
        enabled,
        turnedOff,
        deviceNotEligible,
        notReady
    };
    Q_ENUM(State)

    // Asks the platform for its verdict; the default is this platform's answer.
    using PlatformQuery = std::function<State()>;

    explicit OnDeviceModelGate(QObject* parent = nullptr);
    OnDeviceModelGate(PlatformQuery platform, QObject* parent = nullptr);

    State state() const { return state_; }

    // When present, refresh() adopts this verdict instead of asking the platform.
    std::optional<State> overrideForTesting;

    void refresh();

    // The verdict of this platform: the on-device model does not exist on Linux.
    static State platformAvailability();

signals:
    void stateChanged();

private:
    PlatformQuery platform_;
    State state_ = State::enabled;
};

}  // namespace sorvane
