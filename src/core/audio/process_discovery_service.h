// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the live list of the processes the audio hardware knows as clients (bundle identifier,
// shown name, whether each is producing output), rebuilt on the main thread at most every 0.3 s.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/audio/running_application.h"
#include "core/audio/running_web_apps.h"
#include "core/support/executors.h"
#include "core/support/lifetime_token.h"
#include "platform/audio_hardware.h"

namespace sorvane {

class ProcessDiscoveryService {
public:
    struct Entry {
        AudioObjectId objectID = 0;
        std::int32_t pid = 0;
        std::string bundleID;
        std::string displayName;
        bool isRunningOutput = false;

        AudioObjectId id() const { return objectID; }
        bool operator==(const Entry&) const = default;
    };

    using RunningApplicationLookup = std::function<std::optional<RunningApplication>(std::int32_t pid)>;

    static constexpr double kCoalescingInterval = 0.3;

    // `uptime` is the monotonic clock that spaces refreshes; `runningApplication` names processes
    // (without it a process is named by the name the hardware knows, its bundle identifier or its pid);
    // `webApps` names the web app behind a shared WebKit GPU process.
    ProcessDiscoveryService(AudioHardware& hardware, support::MainExecutor onMain,
                            support::DelayedMainExecutor onMainAfter, support::MonotonicClock uptime,
                            RunningApplicationLookup runningApplication = {},
                            RunningWebApps webApps = RunningWebApps());
    ~ProcessDiscoveryService();
    ProcessDiscoveryService(const ProcessDiscoveryService&) = delete;
    ProcessDiscoveryService& operator=(const ProcessDiscoveryService&) = delete;

    // Listens to the process list, then refreshes. Main thread.
    void start();
    // Rebuilds the list now. Main thread.
    void refresh();

    const std::vector<Entry>& entries() const { return entries_; }
    // Called on the main thread after `entries` changed.
    std::function<void()> onChange;

private:
    void scheduleCoalescedRefresh();
    void syncRunningOutputListeners(const std::vector<AudioObjectId>& objects);
    std::optional<Entry> describe(AudioObjectId object);
    std::string displayNameFor(AudioObjectId object, std::int32_t pid, const std::string& halBundleID) const;

    AudioHardware& hardware_;
    support::MainExecutor onMain_;
    support::DelayedMainExecutor onMainAfter_;
    support::MonotonicClock uptime_;
    RunningApplicationLookup runningApplication_;
    RunningWebApps webApps_;
    std::vector<Entry> entries_;
    bool listenerInstalled_ = false;
    std::shared_ptr<const PropertyListener> listenerBlock_;
    std::set<AudioObjectId> runningOutputListeners_;
    bool pendingRefresh_ = false;
    double lastRefreshUptime_ = 0;
    support::LifetimeToken<ProcessDiscoveryService> lifetime_;  // guards hand-overs and delayed work
};

}  // namespace sorvane
