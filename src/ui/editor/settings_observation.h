#pragma once
// Calls a function on the main thread whenever one of a few settings changes, whoever wrote it,
// for as long as the observation and the store that owns the settings both live.
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "core/support/user_defaults.h"
#include "ui/store/route_store.h"

namespace sorvane {

class SettingsObservation final {
public:
    SettingsObservation() = default;
    ~SettingsObservation() { stop(); }
    SettingsObservation(const SettingsObservation&) = delete;
    SettingsObservation& operator=(const SettingsObservation&) = delete;

    // Observes `keys` of the store's settings and calls `changed` on `receiver`'s thread; replaces an
    // earlier observation. Nothing is observed without a store.
    void start(RouteStore* store, const std::vector<std::string>& keys, QObject* receiver,
               std::function<void()> changed);
    void stop();

private:
    QPointer<RouteStore> store_;
    std::vector<support::UserDefaults::ObserverId> ids_;
};

}  // namespace sorvane
