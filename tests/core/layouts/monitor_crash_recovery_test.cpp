// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/monitor_crash_recovery.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/support/atomic_file.h"
#include "support/temporary_folder.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

// Plays out crashes during monitor set-up by dropping MonitorCrashRecovery objects between the
// begin and success marks, then making new ones over the same folder. What one object passes to
// the next lies on disk: a marker for an attempt under way, and a state file with the generation
// and the failure count. A run recovers first, then reads the monitor name, then marks the
// attempt. The folder is not created by the fixture, which lets a test see whether the code under
// test wrote anything.
struct MonitorCrashRecoveryTest : ::testing::Test {
    testing::TemporaryFolder temporary;
    fs::path folder = temporary.path() / "Zephra";

    fs::path marker() const { return folder / MonitorCrashRecovery::markerFileName; }
    fs::path state() const { return folder / MonitorCrashRecovery::stateFileName; }
    void writeState(const std::string& text) {
        support::AtomicFile::createFolders(folder);
        support::AtomicFile::write(state(), text);
    }
    // One set-up that the process did not survive: it began and never succeeded.
    void crashDuringSetUp() {
        // The object goes out of scope without a success mark, and its marker stays on disk for
        // the next one to find.
        MonitorCrashRecovery recovery(folder);
        recovery.recoverFromPriorCrashIfNeeded();
        recovery.markAttemptBegan();
    }
};

TEST_F(MonitorCrashRecoveryTest, ThreeCrashedSetUpsQuarantineUntilLifted) {
    std::vector<std::string> names;
    // The first round finds no marker and uses the plain name. Each later round counts the crash
    // before it and moves on a generation, so the third one uses g2.
    for (int i = 0; i < 3; ++i) {
        MonitorCrashRecovery recovery(folder);
        recovery.recoverFromPriorCrashIfNeeded();
        ASSERT_FALSE(recovery.isQuarantined());
        names.push_back(recovery.currentMonitorName());
        recovery.markAttemptBegan();
        EXPECT_EQ(support::AtomicFile::read(marker()), "1");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ZephraPlaces", "ZephraPlaces.g1", "ZephraPlaces.g2"}));

    MonitorCrashRecovery recovery(folder);
    recovery.recoverFromPriorCrashIfNeeded();
    EXPECT_TRUE(recovery.isQuarantined());
    EXPECT_EQ(recovery.generation(), 3);
    // Recovery uses up the marker, so the same crash can't be counted again at the next start.
    EXPECT_FALSE(fs::exists(marker()));
    EXPECT_EQ(nlohmann::json::parse(*support::AtomicFile::read(state())),
              nlohmann::json::parse(R"({"generation":3,"failureCount":3})"));

    recovery.liftQuarantine();
    // Made without a recovery call, so what it knows comes from the state file. The generation
    // stays at 3 after the lift, and the names that crashed are not used again.
    MonitorCrashRecovery reloaded(folder);
    EXPECT_FALSE(reloaded.isQuarantined());
    EXPECT_EQ(reloaded.currentMonitorName(), "ZephraPlaces.g3");
}

TEST_F(MonitorCrashRecoveryTest, StateIsWrittenOnlyWhenTheFailureCountChanges) {
    MonitorCrashRecovery fresh(folder);
    // The failure count is already 0, so neither the lift nor the successful attempt has a change
    // to write.
    fresh.liftQuarantine();
    fresh.markAttemptBegan();
    fresh.markAttemptSucceeded();
    EXPECT_FALSE(fs::exists(state()));
    EXPECT_FALSE(fs::exists(marker()));

    crashDuringSetUp();
    MonitorCrashRecovery recovered(folder);
    recovered.recoverFromPriorCrashIfNeeded();
    recovered.markAttemptBegan();
    // Success sets the failure count from 1 back to 0 but keeps generation 1, the one that worked.
    recovered.markAttemptSucceeded();
    EXPECT_EQ(nlohmann::json::parse(*support::AtomicFile::read(state())),
              nlohmann::json::parse(R"({"generation":1,"failureCount":0})"));
    struct stat info {};
    ASSERT_EQ(::stat(state().c_str(), &info), 0);
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(MonitorCrashRecoveryTest, AnUnreadableStateFileIsAFreshStart) {
    // Some of these hold one usable number, such as a failure count of 1, but a state is taken
    // whole or not at all: both values must read 0.
    for (const char* text : {"", "{", R"({"generation":2})", R"({"generation":-1,"failureCount":1})",
                             R"({"generation":"2","failureCount":1})", R"({"generation":2.5,"failureCount":1})"}) {
        writeState(text);
        MonitorCrashRecovery recovery(folder);
        EXPECT_EQ(recovery.generation(), 0) << text;
        EXPECT_EQ(recovery.failureCount(), 0) << text;
    }
    // An unknown key does no harm, and two failures are still below the three that quarantine.
    writeState(R"({"generation":7,"failureCount":2,"other":true})");
    EXPECT_EQ(MonitorCrashRecovery(folder).currentMonitorName(), "ZephraPlaces.g7");
}

TEST_F(MonitorCrashRecoveryTest, ReadingAloneCreatesNothing) {
    MonitorCrashRecovery recovery(folder);
    recovery.recoverFromPriorCrashIfNeeded();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(MonitorCrashRecoveryTest, RemovesTheTemporariesOfInterruptedWritesOfItsOwnFiles) {
    fs::create_directories(folder);
    const std::string marker = std::string(MonitorCrashRecovery::markerFileName);
    const std::string state = std::string(MonitorCrashRecovery::stateFileName);
    const fs::path leftovers[] = {folder / ("." + marker + ".partial-Ab3xZ9"),
                                  folder / ("." + state + ".partial-q1W2e3")};
    // Near misses: the right file name without the partial suffix, and the suffix on another
    // file's name.
    const fs::path others[] = {folder / ("." + marker + ".backup"), folder / ".other.json.partial-Ab3xZ9"};
    for (const fs::path& path : leftovers) std::ofstream(path) << "x";
    for (const fs::path& path : others) std::ofstream(path) << "x";
    // Construction alone does the clean-up; no recovery call is needed.
    MonitorCrashRecovery recovery(folder);
    for (const fs::path& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : others) EXPECT_TRUE(fs::exists(path)) << path;
}

}  // namespace
}  // namespace sorvane
