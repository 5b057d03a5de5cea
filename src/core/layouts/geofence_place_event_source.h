// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The place event source of the machine: one circle per saved place watched over the position feed,
// each set-up guarded by the monitor crash recovery. Set-ups never overlap: a request that comes in
// while one is still running waits for it, so the marker of a live set-up is never taken for a crash.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/layouts/geofence_tracker.h"
#include "core/layouts/monitor_crash_recovery.h"
#include "core/layouts/place_event_source.h"
#include "core/layouts/position_source.h"

namespace sorvane {

class GeofencePlaceEventSource final : public PlaceEventSource {
public:
    // `positions` must outlive the source; without a recovery, one for the application's data folder.
    explicit GeofencePlaceEventSource(PositionSource& positions,
                                      std::unique_ptr<MonitorCrashRecovery> recovery = nullptr);

    void startMonitoring(const std::vector<SavedPlace>& places) override;
    void stopMonitoring() override;
    void liftQuarantine() { recovery_->liftQuarantine(); }

    // Name of the monitor of the running or last set-up; empty before the first.
    const std::string& monitorName() const { return monitorName_; }
    bool isSettingUp() const { return settingUp_; }
    bool isMonitoring() const { return feed_ != nullptr; }
    const MonitorCrashRecovery& recovery() const { return *recovery_; }

private:
    void cancel();
    void beginSetUp(const std::vector<SavedPlace>& places);
    void finishSetUp();
    void handleFix(const PositionFix& fix);
    void handleEnd();
    void report(const std::vector<GeofenceTracker::Event>& events);

    PositionSource& positions_;
    std::unique_ptr<MonitorCrashRecovery> recovery_;
    GeofenceTracker tracker_;
    std::unique_ptr<PositionFeed> feed_;
    std::string monitorName_;
    bool settingUp_ = false;
    // The latest request made while a set-up ran; an empty list for a stop.
    std::optional<std::vector<SavedPlace>> waitingRequest_;
    // The newest fix that came while the set-up ran, applied once it is done.
    std::optional<PositionFix> fixDuringSetUp_;
};

}  // namespace sorvane
