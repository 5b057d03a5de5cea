// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping routes in step with the world: activation modes, the Auto winner and its poll, and the
// reactions to changes of the process list and the output devices.
#include <algorithm>

#include "core/models/route_activity_policy.h"
#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"
#include "ui/store/route_store_texts.h"

namespace sorvane {

namespace texts = route_store_texts;

// Returns the first entry with this bundle ID from the service's current list. The pointer leads
// into that list, so use it at once or copy the entry, as handleDiscoveryChangeFor does.
const ProcessDiscoveryService::Entry* RouteStore::discoveredProcess(const std::string& bundleID) const {
    for (const auto& entry : discovery_->entries())
        if (entry.bundleID == bundleID) return &entry;
    return nullptr;
}

// Looks in availableProcesses_ instead of asking discovery_, so the answer is only as fresh as the
// last setAvailableProcesses.
const ProcessDiscoveryService::Entry* RouteStore::availableProcess(const std::string& bundleID) const {
    for (const auto& entry : availableProcesses_)
        if (entry.bundleID == bundleID) return &entry;
    return nullptr;
}

// --- Activation modes ----------------------------------------------------------------------------

void RouteStore::setActivationMode(RouteActivationMode mode, const support::Uuid& routeID) {
    const auto record = route(routeID);
    // Activation modes apply to application taps only; an unknown route or one of another kind is
    // left untouched.
    if (!record || record->kind != RouteKind::appTap) return;
    // The mode is stored before the switch acts on it, because reconcileAutoRoutes and
    // updateAutoPolling read it from routes_.
    mutateRoute(routeID, [mode](AppRoute& stored) { stored.activationMode = mode; });
    retention_.recordFeature(RetentionFeature::autoActivation);
    switch (mode) {
        case RouteActivationMode::off: {
            stopAudio(routeID);
            setLastStartError(routeID, std::nullopt);
            // Health is read again after the stop. Only paused and blocked turn to idle; a route
            // marked lost stays lost.
            const auto stopped = route(routeID);
            if (stopped && (stopped->health == RouteHealth::paused || stopped->health == RouteHealth::blocked))
                setHealth(routeID, RouteHealth::idle);
            // If it were still remembered, this route would win over other players again as soon
            // as it returned to automatic and was eligible.
            if (lastSoleAutoRouteID_ == routeID) lastSoleAutoRouteID_.reset();
            break;
        }
        case RouteActivationMode::automatic:
            discovery_->refresh();
            reconcileAutoRoutes();
            break;
        case RouteActivationMode::on:
            startAudio(routeID, false);
            break;
    }
    // Runs after every mode change, so the poll starts with the first automatic route and ends
    // when the last one leaves that mode.
    updateAutoPolling();
}

// Lets at most one automatic route play. A route that was the sole player keeps winning while it
// stays eligible: with A alone, A wins and is remembered; when B joins, A still wins; when A falls
// silent, B is alone and is remembered, so A's return does not take the output back from B.
void RouteStore::reconcileAutoRoutes() {
    // handleDiscoveryChange already holds such a scope when it calls this method, so scopes must
    // be able to nest.
    PlaybackIdleScope scope(*this);
    std::vector<support::Uuid> autoRoutes;
    std::vector<support::Uuid> eligible;
    // Only IDs are collected here, so the later loop can start and stop routes without walking
    // routes_ while its records change.
    for (const AppRoute& record : routes_) {
        if (record.kind != RouteKind::appTap || record.activationMode != RouteActivationMode::automatic) continue;
        autoRoutes.push_back(record.id);
        const auto* process = availableProcess(record.bundleID);
        // Running is not enough: the process must be producing output, and its bundle must not be
        // in broadcastPausedBundles_.
        if (process && process->isRunningOutput && !broadcastPausedBundles_.count(record.bundleID))
            eligible.push_back(record.id);
    }
    if (autoRoutes.empty()) return;
    std::optional<support::Uuid> winner;
    const auto isEligible = [&](const support::Uuid& id) {
        return std::find(eligible.begin(), eligible.end(), id) != eligible.end();
    };
    if (eligible.size() == 1) {
        winner = eligible.front();
        lastSoleAutoRouteID_ = winner;
    } else if (!eligible.empty()) {
        if (lastSoleAutoRouteID_ && isEligible(*lastSoleAutoRouteID_)) {
            winner = lastSoleAutoRouteID_;
        } else {
            // With several players and no usable memory, a route that is already live is kept, so
            // playback does not jump; otherwise the first in the order of routes_ wins. This guess
            // is not remembered as a sole winner.
            const auto live =
                std::find_if(eligible.begin(), eligible.end(), [&](const auto& id) { return isLive(id); });
            winner = live != eligible.end() ? *live : eligible.front();
        }
    }
    for (const support::Uuid& id : autoRoutes) {
        // An empty winner equals no ID, so when nothing is eligible every live automatic route is
        // paused.
        if (id == winner) {
            // A winner that is already live is left alone; otherwise each poll would start it
            // anew.
            if (!isLive(id)) startAudio(id, false);
        } else if (isLive(id)) {
            stopAudio(id);
            setHealth(id, RouteHealth::paused);
        }
    }
}

// Can be called at any time: the timer exists exactly as long as some application route is
// automatic.
void RouteStore::updateAutoPolling() {
    const bool needed = std::any_of(routes_.begin(), routes_.end(), [](const AppRoute& record) {
        return record.kind == RouteKind::appTap && record.activationMode == RouteActivationMode::automatic;
    });
    if (!needed) {
        autoPollTimer_.reset();
        return;
    }
    // A running timer is kept, so repeated calls do not keep pushing its next tick back.
    if (autoPollTimer_) return;
    autoPollTimer_ = std::make_unique<QTimer>();
    // A coarse timer lets Qt shift the ticks slightly to save wakeups, and nothing here depends on
    // exact timing.
    autoPollTimer_->setTimerType(Qt::CoarseTimer);
    autoPollTimer_->setInterval(autoPollIntervalMs);
    connect(autoPollTimer_.get(), &QTimer::timeout, this, &RouteStore::autoPollTick);
    autoPollTimer_->start();
}

// Reconciles after every refresh, whether or not the list changed, so a change in
// broadcastPausedBundles_ is also picked up by the next tick.
void RouteStore::autoPollTick() {
    discovery_->refresh();
    reconcileAutoRoutes();
}

// --- Process list ----------------------------------------------------------------------------------

void RouteStore::handleDiscoveryChange() {
    PlaybackIdleScope scope(*this);
    // Must come first, because reconcileAutoRoutes below looks processes up in the store's list.
    setAvailableProcesses(discovery_->entries());
    std::vector<support::Uuid> ids;
    for (const AppRoute& record : routes_)
        if (record.kind == RouteKind::appTap) ids.push_back(record.id);
    for (const support::Uuid& id : ids) handleDiscoveryChangeFor(id);
    // Runs last, once each route's state is current. Automatic routes are started here only, since
    // handleDiscoveryChangeFor leaves them out of its transitions.
    reconcileAutoRoutes();
}

// Whether the process a live route captures has left the process list, also when another process of
// the same application took its place between two looks at the list (a player that restarts).
bool RouteStore::capturedProcessEnded(const support::Uuid& id) const {
    const auto engine = audioEngines_.find(id);
    // Without an engine nothing is being captured, so nothing can have ended.
    if (engine == audioEngines_.end()) return false;
    const auto& entries = discovery_->entries();
    return std::none_of(entries.begin(), entries.end(), [&](const ProcessDiscoveryService::Entry& entry) {
        return entry.objectID == engine->second->processObjectID();
    });
}

void RouteStore::handleDiscoveryChangeFor(const support::Uuid& id) {
    const auto record = route(id);
    if (!record) return;
    const auto* found = discoveredProcess(record->bundleID);
    // Covers a vanished application and a replaced process. If the engine captures object 40 and
    // the same bundle now has object 52, the live route is stopped and marked lost, then carries
    // on below with 52: the policy may start it again, and if it is still not live its lost state
    // is cleared to idle.
    if (!found || capturedProcessEnded(id)) {
        processObjectIDByRoute_.erase(id);
        // A route without its source has nothing to play, so it also stops waiting for an output.
        awaitingDefaultOutput_.erase(id);
        if (isLive(id)) {
            stopAudio(id);
            setLastStartError(id, texts::sourceStopped());
            setHealth(id, RouteHealth::lost);
        }
        // A new process of the application is then met like an application that came back.
        if (!found) return;
    }
    // Works on a copy from here on, so the calls below do not depend on a pointer into the
    // service's list.
    const ProcessDiscoveryService::Entry process = *found;
    mutateRoute(id, [&](AppRoute& stored) { stored.displayName = process.displayName; });
    processObjectIDByRoute_[id] = process.objectID;
    // Automatic routes are skipped because reconcileAutoRoutes chooses among all of them; deciding
    // one by one could let two play.
    if (record->activationMode != RouteActivationMode::automatic) {
        // Read again, since the branch above may just have set the health to lost.
        const auto current = route(id);
        switch (route_activity_policy::transition(current->health, isLive(id), process.isRunningOutput)) {
            case RouteActivityTransition::autoPause:
                stopAudio(id);
                setHealth(id, RouteHealth::paused);
                setLastStartError(id, std::nullopt);
                break;
            case RouteActivityTransition::autoResume:
                startAudio(id, false);
                break;
            case RouteActivityTransition::none:
                break;
        }
    }
    const auto text = lastStartError(id);
    // Only these two messages are disproved by the process being present; an error about the
    // output, for example, stays.
    if (text && (*text == texts::appNotRunning() || *text == texts::sourceStopped())) {
        setLastStartError(id, std::nullopt);
        const auto after = route(id);
        if (after && !isLive(id) && (after->health == RouteHealth::blocked || after->health == RouteHealth::lost))
            setHealth(id, RouteHealth::idle);
    }
}

// --- Output devices --------------------------------------------------------------------------------

void RouteStore::handleOutputDeviceChange() {
    PlaybackIdleScope scope(*this);
    // The list is updated even when there are no routes, and before the per-route step, which
    // searches it.
    setAvailableOutputDevices(outputDevices_->entries());
    if (routes_.empty()) return;
    std::vector<support::Uuid> ids;
    for (const AppRoute& record : routes_) ids.push_back(record.id);
    for (const support::Uuid& id : ids) handleOutputDeviceChangeFor(id);
}

// Works in two steps: first the device and stream are checked, which may block the route or clear
// an old message, then a live or waiting route is started on what is there now.
void RouteStore::handleOutputDeviceChangeFor(const support::Uuid& id) {
    const auto record = route(id);
    if (!record) return;
    // Clears the message only if it is one of those given, so an unrelated error survives, and
    // only then turns a blocked route that is not live to idle.
    const auto clearTexts = [&](std::initializer_list<const std::string*> cleared) {
        const auto text = lastStartError(id);
        if (!text) return;
        if (std::none_of(cleared.begin(), cleared.end(), [&](const std::string* t) { return *t == *text; })) return;
        setLastStartError(id, std::nullopt);
        const auto after = route(id);
        if (after && !isLive(id) && after->health == RouteHealth::blocked) setHealth(id, RouteHealth::idle);
    };
    // A live route is stopped and marked blocked; one that is not live only gets the message and
    // keeps its health.
    const auto block = [&](const std::string& text) {
        if (isLive(id)) {
            stopAudio(id);
            setHealth(id, RouteHealth::blocked);
        }
        setLastStartError(id, text);
    };
    // The device the route plays to, as the start chooses it: application routes follow the default.
    const auto uid = tapDeviceUID(*record);
    if (!uid) {
        clearTexts({&texts::outputUnavailable()});
    } else {
        const auto device = std::find_if(availableOutputDevices_.begin(), availableOutputDevices_.end(),
                                         [&](const OutputDeviceInfo& info) { return info.uid == *uid; });
        if (device == availableOutputDevices_.end()) {
            block(texts::outputUnavailable());
        } else if (const auto stream = record->targetOutputStreamIndex) {
            // The device alone is not enough for a route with a chosen stream: the stream's index
            // must be listed too.
            const bool listed = std::any_of(device->streams.begin(), device->streams.end(),
                                            [&](const auto& info) { return info.streamIndex == *stream; });
            if (listed) {
                clearTexts({&texts::streamUnavailable()});
            } else {
                block(texts::streamUnavailable());
            }
        } else {
            clearTexts({&texts::outputUnavailable(), &texts::streamUnavailable()});
        }
    }
    // A route switched on that could not start for want of any output starts on the next one too,
    // however its wait began.
    const auto text = lastStartError(id);
    const bool awaiting = awaitingDefaultOutput_.count(id) != 0 ||
                          (record->kind == RouteKind::appTap && !uid &&
                           record->activationMode == RouteActivationMode::on && text == texts::noOutputDevice());
    // Routes blocked above are no longer live, so they are not started here unless they were
    // waiting.
    if (isLive(id) || awaiting) startAudio(id, false);
    // Still no output to play on: keep waiting for the next change.
    if (awaiting && !isLive(id)) awaitingDefaultOutput_.insert(id);
}

void RouteStore::restartLiveRoutes() {
    PlaybackIdleScope scope(*this);
    // Starting a route can change liveEngines_, so the loop walks a copy of the IDs.
    const std::vector<support::Uuid> live(liveEngines_.begin(), liveEngines_.end());
    for (const support::Uuid& id : live) {
        const auto record = route(id);
        // A route last captured in the stereo fallback is started in it again; a missing record
        // counts as no fallback.
        startAudio(id, record && record->lastCaptureMode == RouteCaptureMode::stereoFallback);
    }
}

}  // namespace sorvane
