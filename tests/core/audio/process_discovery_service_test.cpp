// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/process_discovery_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/audio/process_category.h"
#include "support/simulated_audio_hardware.h"

namespace sorvane {
namespace {

using Entry = ProcessDiscoveryService::Entry;

// A main thread driven by the test: posted tasks, delayed tasks and a clock.
struct FakeMainThread {
    double now = 500;
    std::vector<std::function<void()>> posted;
    // Keyed by due time, so the first element is the next to run; tasks due at the same time keep
    // the order in which they were added.
    std::multimap<double, std::function<void()>> delayed;
    // Keeps every requested delay even after its task has run, so its size tells how often delayed
    // work was scheduled.
    std::vector<double> delays;

    // Each task is moved out and erased before it runs, because it may post further tasks and so
    // change the vector. Those are run too before this returns.
    void runPosted() {
        while (!posted.empty()) {
            auto task = std::move(posted.front());
            posted.erase(posted.begin());
            task();
        }
    }
    // Steps the clock to each task's due time before running it, so a task that schedules more
    // work does so from that moment. New tasks falling due by the given time run in the same call,
    // and the clock ends exactly at that time.
    void advanceTo(double time) {
        while (!delayed.empty() && delayed.begin()->first <= time) {
            now = delayed.begin()->first;
            auto task = std::move(delayed.begin()->second);
            delayed.erase(delayed.begin());
            task();
        }
        now = time;
    }
};

// Runs a discovery service on simulated hardware with the fake main thread above. A hardware
// notification only posts a task; nothing happens until the test runs the posted tasks or advances
// the clock, which makes the order of events explicit. The service itself lives in each test, so
// it is gone before the members it refers to.
class ProcessDiscoveryServiceTest : public ::testing::Test {
protected:
    // Returns a service that has not started, so a test can set up faults first. It is held by
    // pointer so that a test can destroy it while work is still queued.
    std::unique_ptr<ProcessDiscoveryService> makeService(ProcessDiscoveryService::RunningApplicationLookup apps = {},
                                                         RunningWebApps webApps = RunningWebApps()) {
        auto service = std::make_unique<ProcessDiscoveryService>(
            hardware_, [this](std::function<void()> task) { main_.posted.push_back(std::move(task)); },
            [this](double delay, std::function<void()> task) {
                main_.delays.push_back(delay);
                main_.delayed.emplace(main_.now + delay, std::move(task));
            },
            [this] { return main_.now; }, std::move(apps), std::move(webApps));
        service->onChange = [this] { ++changes_; };
        return service;
    }

    // A refresh reads the process list once, so list reads in the call log stand for refreshes.
    int refreshCount() const {
        const auto log = hardware_.callLog();
        return static_cast<int>(std::count(log.begin(), log.end(), "processObjectList"));
    }

    SimulatedAudioHardware hardware_{true};
    FakeMainThread main_;
    int changes_ = 0;
};

TEST_F(ProcessDiscoveryServiceTest, CoalescesBurstsToOneRefreshPerInterval) {
    const auto vlc = hardware_.addProcess({100, "org.videolan.VLC", true, {}});
    auto service = makeService();
    service->start();
    EXPECT_EQ(refreshCount(), 1);

    // Three notifications within 0.1 s of the refresh: one more refresh, 0.3 s after the first began.
    for (double t : {500.02, 500.05, 500.1}) {
        main_.now = t;
        hardware_.notify(vlc, HardwareProperty::processIsRunningOutput);
        main_.runPosted();
    }
    EXPECT_EQ(refreshCount(), 1);
    ASSERT_EQ(main_.delays.size(), 1u);
    EXPECT_NEAR(main_.delays[0], 0.28, 1e-9);
    // The refresh is due at 500.30, so it is still pending at 500.29 and done by 500.31.
    main_.advanceTo(500.29);
    EXPECT_EQ(refreshCount(), 1);
    main_.advanceTo(500.31);
    EXPECT_EQ(refreshCount(), 2);

    // 0.5 s after the last refresh a notification refreshes at once, without delayed work.
    main_.now = 500.8;
    hardware_.notify(kAudioSystemObject, HardwareProperty::processObjectList);
    main_.runPosted();
    EXPECT_EQ(refreshCount(), 3);
    EXPECT_EQ(main_.delays.size(), 1u);
}

TEST_F(ProcessDiscoveryServiceTest, ListsProcessesAndReportsOnlyRealChanges) {
    const auto a = hardware_.addProcess({10, "org.kde.elisa", true, {}});
    const auto b = hardware_.addProcess({11, std::nullopt, false, {}});
    const auto c = hardware_.addProcess({12, "spotify", false, {}});
    // The three processes cover an application with a name, one with only an identifier, and a pid
    // with no application.
    auto service = makeService([](std::int32_t pid) -> std::optional<RunningApplication> {
        if (pid == 10) return RunningApplication{10, "org.kde.elisa", "Elisa"};
        if (pid == 12) return RunningApplication{12, "com.spotify.Client", std::nullopt};
        return std::nullopt;
    });
    service->start();
    // The identifier reported by the hardware, "spotify", stays even though the application gives
    // another one; the application's identifier only serves as the display name. With neither
    // source, the identifier is empty and the pid becomes the name.
    EXPECT_EQ(service->entries(), (std::vector<Entry>{{a, 10, "org.kde.elisa", "Elisa", true},
                                                      {b, 11, "", "PID 11", false},
                                                      {c, 12, "spotify", "com.spotify.Client", false}}));
    EXPECT_EQ(changes_, 1);
    // An identical list must not trigger onChange again, so the count stays at 1.
    service->refresh();
    EXPECT_EQ(changes_, 1);

    hardware_.setProcessRunningOutput(a, false);
    service->refresh();
    EXPECT_FALSE(service->entries()[0].isRunningOutput);
    EXPECT_EQ(changes_, 2);

    // The two faults have different effects. Without a pid the process drops out of the list,
    // while an unreadable running state keeps it and counts as not running, even though c has just
    // been set to running.
    hardware_.failCall(SimulatedAudioHardware::Call::processPID, hardware_status::badObject, b);
    hardware_.failCall(SimulatedAudioHardware::Call::processIsRunningOutput, hardware_status::badObject, c);
    hardware_.setProcessRunningOutput(c, true);
    service->refresh();
    EXPECT_EQ(service->entries(), (std::vector<Entry>{{a, 10, "org.kde.elisa", "Elisa", false},
                                                      {c, 12, "spotify", "com.spotify.Client", false}}));
}

// Without a running application, the name the hardware knows comes before the bundle identifier
// and the pid; the pid only names a process that has no name at all.
TEST_F(ProcessDiscoveryServiceTest, NamesAProcessByItsHardwareNameBeforeItsIdentifierOrPid) {
    struct Case {
        std::optional<std::string> bundleID;
        std::optional<std::string> name;
        std::string expected;
    };
    // An empty hardware name counts as no name, so the third case falls through to the identifier.
    const Case cases[] = {
        {"org.gnome.Rhythmbox3", "Rhythmbox", "Rhythmbox"},
        {std::nullopt, "paplay", "paplay"},
        {"org.example.Player", "", "org.example.Player"},
        {"org.example.Player", std::nullopt, "org.example.Player"},
        {std::nullopt, std::nullopt, "PID 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        SimulatedAudioHardware hardware;
        const auto process = hardware.addProcess({7, c.bundleID, false, {}});
        hardware.setProcessName(process, c.name);
        // Posted tasks run at once and delayed ones are dropped, since this test calls refresh()
        // itself. No application lookup is passed, which leaves the hardware as the only source of
        // names.
        ProcessDiscoveryService service(
            hardware, [](std::function<void()> task) { task(); }, [](double, std::function<void()>) {},
            [] { return 0.0; });
        service.refresh();
        EXPECT_EQ(service.entries().size(), 1u);
        // The failed size check above does not stop the test, so this avoids indexing an empty
        // list.
        if (service.entries().empty()) continue;
        EXPECT_EQ(service.entries()[0].objectID, process);
        EXPECT_EQ(service.entries()[0].displayName, c.expected);
    }
}

TEST_F(ProcessDiscoveryServiceTest, AFailedListReadKeepsTheLastListUntilTheNextRead) {
    const auto a = hardware_.addProcess({10, "vlc", true, {}});
    auto service = makeService();
    service->start();
    // The last argument limits the fault to one call, so the second refresh below reads normally.
    hardware_.failCall(SimulatedAudioHardware::Call::processObjectList, hardware_status::notRunning,
                       SimulatedAudioHardware::kAnyObject, 1);
    service->refresh();
    // A failed read is not taken as an empty list: the entry stays and no change is reported.
    EXPECT_EQ(service->entries().size(), 1u);
    EXPECT_EQ(changes_, 1);
    hardware_.removeProcess(a);
    service->refresh();
    EXPECT_TRUE(service->entries().empty());
    EXPECT_EQ(changes_, 2);
}

TEST_F(ProcessDiscoveryServiceTest, FollowsProcessesWithRunningOutputListeners) {
    const auto a = hardware_.addProcess({10, "vlc", true, {}});
    const auto b = hardware_.addProcess({11, "mpv", true, {}});
    // Only the first attempt to listen to b fails. The next refresh must notice the missing
    // listener and add it.
    hardware_.failCall(SimulatedAudioHardware::Call::addPropertyListener, hardware_status::unspecified, b, 1);
    auto service = makeService();
    service->start();
    EXPECT_EQ(hardware_.listenerCount(kAudioSystemObject, HardwareProperty::processObjectList), 1u);
    EXPECT_EQ(hardware_.listenerCount(a, HardwareProperty::processIsRunningOutput), 1u);
    EXPECT_EQ(hardware_.listenerCount(b, HardwareProperty::processIsRunningOutput), 0u);

    // One process leaves and another arrives before the refresh, which has to drop the listener of
    // the first and add one for the second in the same pass.
    hardware_.removeProcess(a);
    const auto c = hardware_.addProcess({12, "amberol", false, {}});
    service->refresh();
    EXPECT_EQ(hardware_.listenerCount(a, HardwareProperty::processIsRunningOutput), 0u);
    EXPECT_EQ(hardware_.listenerCount(b, HardwareProperty::processIsRunningOutput), 1u);  // retried
    EXPECT_EQ(hardware_.listenerCount(c, HardwareProperty::processIsRunningOutput), 1u);

    // Destroying the service must remove its listeners, both on the system object and on the
    // remaining processes.
    service.reset();
    EXPECT_EQ(hardware_.listenerCount(kAudioSystemObject, HardwareProperty::processObjectList), 0u);
    EXPECT_EQ(hardware_.listenerCount(b, HardwareProperty::processIsRunningOutput), 0u);
    EXPECT_EQ(hardware_.listenerCount(c, HardwareProperty::processIsRunningOutput), 0u);
}

TEST_F(ProcessDiscoveryServiceTest, NotificationsAfterDestructionDoNothing) {
    const auto a = hardware_.addProcess({10, "vlc", true, {}});
    auto service = makeService();
    service->start();
    // At 500.1 the interval since the first refresh is still open, so running the posted task
    // leaves a delayed refresh behind. The next notification is left in the posted queue, so both
    // kinds of work are pending when the service goes away.
    main_.now = 500.1;
    hardware_.notify(a, HardwareProperty::processIsRunningOutput);
    main_.runPosted();
    hardware_.notify(a, HardwareProperty::processIsRunningOutput);
    service.reset();
    // Both queues now run tasks created by a destroyed service. They must do nothing, so the count
    // stays at the one refresh made by start().
    main_.runPosted();
    main_.advanceTo(501);
    EXPECT_EQ(refreshCount(), 1);
}

TEST_F(ProcessDiscoveryServiceTest, NamesTheWebAppBehindAGpuProcess) {
    // The application lookup below knows the GPU process only as "Radio Graphics and Media",
    // without an identifier; this list links that name to the web app "Radio".
    RunningWebApps webApps(
        [] {
            return std::vector<RunningApplication>{{7, "com.apple.Safari.WebApp.r", "Radio"}};
        },
        [] { return 0.0; });
    const auto gpu = hardware_.addProcess({20, std::string(ProcessCategory::webKitGPUBundleID), true, {}});
    auto service = makeService(
        [](std::int32_t pid) -> std::optional<RunningApplication> {
            return RunningApplication{pid, std::nullopt, "Radio Graphics and Media"};
        },
        std::move(webApps));
    service->start();
    // The entry keeps the GPU process's object and pid but takes the web app's identifier and
    // name.
    EXPECT_EQ(service->entries(), (std::vector<Entry>{{gpu, 20, "com.apple.Safari.WebApp.r", "Radio", true}}));
}

}  // namespace
}  // namespace sorvane
