// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a place monitor whose set-up keeps crashing the process from failing forever. A marker file
// is written before each set-up and removed when it finishes; a marker found at the next set-up means
// the process ended during the last one, which moves monitoring to a new monitor generation and counts
// a failure. Three failures in a row quarantine monitoring until the quarantine is lifted.
#include <filesystem>
#include <optional>
#include <string>

namespace sorvane {

class MonitorCrashRecovery {
public:
    static constexpr const char* markerFileName = "clmonitor-attempt";
    static constexpr const char* stateFileName = "clmonitor-recovery.json";
    static constexpr const char* baseMonitorName = "ZephraPlaces";
    static constexpr int quarantineFailureCount = 3;

    // Keeps its files in `directory`, or in the application's data folder when none is given (no
    // files at all when that is unknown). Loads the state file; a missing or unreadable one is
    // generation 0 with no failures. The marker is not looked at here.
    explicit MonitorCrashRecovery(std::optional<std::filesystem::path> directory = std::nullopt);

    int generation() const { return generation_; }
    int failureCount() const { return failureCount_; }
    // "ZephraPlaces" at generation 0, else "ZephraPlaces.g" followed by the generation.
    std::string currentMonitorName() const;
    bool isQuarantined() const { return failureCount_ >= quarantineFailureCount; }

    // When a marker is present: a new generation, one more failure, the state saved, the marker removed.
    void recoverFromPriorCrashIfNeeded();
    void markAttemptBegan();
    // Removes the marker and clears the failure count (saving the state only when it changes).
    void markAttemptSucceeded();
    // Clears the failure count (saving the state only when it changes); the generation stays.
    void liftQuarantine();

    std::optional<std::filesystem::path> markerPath() const;
    std::optional<std::filesystem::path> statePath() const;

private:
    void loadState();
    void persistState() const;
    void removeMarker() const;

    std::optional<std::filesystem::path> directory_;
    int generation_ = 0;
    int failureCount_ = 0;
};

}  // namespace sorvane
