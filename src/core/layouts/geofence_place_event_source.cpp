// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/geofence_place_event_source.h"

namespace sorvane {

// Watches saved places over a position feed and reports arrivals and departures. A start request
// drops the old feed, consults the crash recovery and opens a new feed, whose start or end
// completes the set-up. Until then only the newest request and the newest fix are held back;
// finishSetUp applies a waiting request first and drops the held fix in that case. Later fixes go
// through the tracker to the callbacks.
GeofencePlaceEventSource::GeofencePlaceEventSource(PositionSource& positions,
                                                   std::unique_ptr<MonitorCrashRecovery> recovery)
    : positions_(positions), recovery_(recovery ? std::move(recovery) : std::make_unique<MonitorCrashRecovery>()) {}

void GeofencePlaceEventSource::startMonitoring(const std::vector<SavedPlace>& places) {
    if (settingUp_) {
        waitingRequest_ = places;
        return;
    }
    // Comes before the checks below, so an empty list or a quarantine also ends the previous
    // monitoring.
    cancel();
    if (places.empty()) return;
    recovery_->recoverFromPriorCrashIfNeeded();
    if (recovery_->isQuarantined()) return;
    beginSetUp(places);
}

void GeofencePlaceEventSource::stopMonitoring() {
    if (settingUp_) {
        waitingRequest_ = std::vector<SavedPlace>{};
        return;
    }
    cancel();
}

void GeofencePlaceEventSource::cancel() {
    feed_.reset();
    tracker_.clear();
}

void GeofencePlaceEventSource::beginSetUp(const std::vector<SavedPlace>& places) {
    monitorName_ = recovery_->currentMonitorName();
    settingUp_ = true;
    fixDuringSetUp_.reset();
    // Marked before the feed starts, so a crash during the start leaves the attempt unfinished.
    recovery_->markAttemptBegan();
    tracker_.setPlaces(places);
    feed_ = positions_.start({
        .onStarted = [this] { finishSetUp(); },
        .onFix = [this](const PositionFix& fix) { handleFix(fix); },
        .onEnded = [this] { handleEnd(); },
    });
}

void GeofencePlaceEventSource::finishSetUp() {
    // Start and end both lead here; the second one finds nothing to do.
    if (!settingUp_) return;
    settingUp_ = false;
    recovery_->markAttemptSucceeded();
    if (waitingRequest_) {
        std::vector<SavedPlace> request = std::move(*waitingRequest_);
        // Cleared before restarting, or the same request would run again after every set-up.
        waitingRequest_.reset();
        startMonitoring(request);
        return;
    }
    if (fixDuringSetUp_) {
        const PositionFix fix = *fixDuringSetUp_;
        fixDuringSetUp_.reset();
        handleFix(fix);
    }
}

void GeofencePlaceEventSource::handleFix(const PositionFix& fix) {
    if (settingUp_) {
        fixDuringSetUp_ = fix;
        return;
    }
    report(tracker_.update(fix));
}

// A feed that ends during its set-up still completes it: the set-up did not crash the process.
void GeofencePlaceEventSource::handleEnd() {
    finishSetUp();
}

void GeofencePlaceEventSource::report(const std::vector<GeofenceTracker::Event>& events) {
    for (const GeofenceTracker::Event& event : events) {
        const PlaceCallback& callback = event.transition == GeofenceTracker::Transition::entered ? onArrive : onLeave;
        if (callback) callback(event.placeID);
    }
}

}  // namespace sorvane
