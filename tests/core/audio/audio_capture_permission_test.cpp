// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_capture_permission.h"

#include <gtest/gtest.h>

#include <map>

#include "support/simulated_audio_hardware.h"

namespace sorvane {
namespace {

using Status = AudioCapturePermission::Status;
using Call = SimulatedAudioHardware::Call;

// Checks how a stored permission status is read back, and how a fresh one is found by creating a
// process tap on simulated hardware. lastKnown maps only the exact texts "granted" and "denied"; a
// missing value or other text, even in another letter case, gives unknown. request reports whether
// the tap could be created and passes the result to a write callback. The fixture keeps those
// writes in a map and counts them.
TEST(AudioCapturePermission, LastKnownReadsOnlyExactRawValues) {
    const std::vector<std::pair<std::optional<std::string>, Status>> cases = {
        {std::nullopt, Status::unknown}, {"granted", Status::granted}, {"denied", Status::denied},
        {"unknown", Status::unknown},    {"Denied", Status::unknown},  {"1", Status::unknown},
        {"", Status::unknown},
    };
    for (const auto& entry : cases) {
        const auto& stored = entry.first;
        const auto expected = entry.second;
        SCOPED_TRACE(stored.value_or("<none>"));
        auto read = [&](const std::string& key) {
            EXPECT_EQ(key, "Zephra.permission.audioCapture.v1");
            return stored;
        };
        EXPECT_EQ(AudioCapturePermission::lastKnown(read), expected);
    }
}

class AudioCapturePermissionProbe : public ::testing::Test {
protected:
    Status probe() {
        return AudioCapturePermission::request(hw, [this](const std::string& key, const std::string& value) {
            defaults[key] = value;
            ++writes;
        });
    }
    SimulatedAudioHardware hw{true};
    std::map<std::string, std::string> defaults;
    // The map alone cannot show a rewrite of the same value, so writes are counted separately.
    int writes = 0;
};

TEST_F(AudioCapturePermissionProbe, RefusedTapIsDeniedThenAllowedTapIsGranted) {
    // The final argument limits the failure to one call, so the next probe meets hardware that
    // allows the tap.
    hw.failCall(Call::createProcessTap, hardware_status::illegalOperation, SimulatedAudioHardware::kAnyObject, 1);
    EXPECT_EQ(probe(), Status::denied);
    EXPECT_EQ(defaults["Zephra.permission.audioCapture.v1"], "denied");

    EXPECT_EQ(probe(), Status::granted);
    EXPECT_EQ(defaults["Zephra.permission.audioCapture.v1"], "granted");
    EXPECT_EQ(probe(), Status::granted);
    EXPECT_EQ(writes, 3);  // written every time, also when unchanged
    EXPECT_TRUE(hw.liveTaps().empty());
}

TEST_F(AudioCapturePermissionProbe, ProbeTapIsPrivateMutedAndTapsNothing) {
    // A failing destroy leaves the probe's tap alive, which lets the test inspect its description.
    // The status must still be granted, since only creation decides it.
    hw.failCall(Call::destroyProcessTap, hardware_status::unspecified);  // ignored
    EXPECT_EQ(probe(), Status::granted);
    ASSERT_EQ(hw.liveTaps().size(), 1u);
    auto d = *hw.tapDescription(hw.liveTaps()[0]);
    EXPECT_EQ(d.name, "Zephra Permission Probe");
    EXPECT_EQ(d.kind, ProcessTapDescription::Kind::stereoMixdown);
    // An empty process list selects nothing only because the tap is not exclusive; an exclusive
    // tap treats its list as the processes to leave out.
    EXPECT_TRUE(d.processes.empty());
    EXPECT_FALSE(d.exclusive);
    EXPECT_TRUE(d.isPrivate);
    EXPECT_EQ(d.muteBehavior, ProcessTapDescription::MuteBehavior::muted);
}

}  // namespace
}  // namespace sorvane
