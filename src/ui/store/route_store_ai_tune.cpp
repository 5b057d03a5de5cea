// SPDX-License-Identifier: GPL-3.0-or-later
// What AI Tune reads from the store's desk and asks of it, and the activity light it and the
// shortcuts mark.
#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"

namespace sorvane {

// The callbacks hold this store's pointer, so the desk must not be used after the store is gone.
// Routes and live engines are handed out by reference at call time, so the reader sees the current
// state, not a snapshot.
RouteAITune::Desk RouteStore::deskForAITune() {
    return {
        .routes = [this]() -> const std::vector<AppRoute>& { return routes_; },
        .mutateRoute = [this](const support::Uuid& id,
                              const std::function<void(AppRoute&)>& change) { return mutateRoute(id, change); },
        .liveEngines = [this]() -> const std::set<support::Uuid>& { return liveEngines_; },
        .requestBandGain = [this](double gainDb, std::int64_t bandID, const support::Uuid& id,
                                  bool glide) { requestBandGain(gainDb, bandID, id, glide); },
        .scheduleStatePersist = [this] { scheduleStatePersist(); },
        .recordFeature = [this](RetentionFeature feature) { retention_.recordFeature(feature); },
        .noteActivity = [this](const QString& label) { noteShortcutActivity(label); },
        .captureSampleRate = [this](const support::Uuid& id) -> std::optional<double> {
            const auto engine = audioEngines_.find(id);
            // No engine means no capture, and therefore no rate rather than a made-up default.
            return engine == audioEngines_.end() ? std::nullopt : engine->second->captureSampleRate();
        },
        .userBandBias = [this] { return bandHabit_.bias(); },
    };
}

// The label signals only when it changes, the counter on every call: the same label twice gives
// one label signal and two pulses. The label is set first, so a listener to the pulse already
// reads the new one.
void RouteStore::noteShortcutActivity(const QString& label) {
    if (shortcutActivityLabel_ != label) {
        shortcutActivityLabel_ = label;
        emit shortcutActivityLabelChanged();
    }
    ++shortcutPulseCount_;
    emit shortcutPulseCountChanged();
}

}  // namespace sorvane
