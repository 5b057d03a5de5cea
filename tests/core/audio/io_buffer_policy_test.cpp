// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/io_buffer_policy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/support/log.h"
#include "support/simulated_audio_hardware.h"

namespace sorvane {
namespace {

using Call = SimulatedAudioHardware::Call;

// The limits are doubles, as a device range may hold fractions, infinities or NaN, while the
// result is a whole number of frames.
struct ClampCase {
    std::uint32_t frames;
    double minimum;
    double maximum;
    std::uint32_t expected;
};

TEST(IOBufferPolicy, ClampFitsRangeAndCap) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<ClampCase> cases = {
        {512, 14, 4096, 512},     {8000, 32, 8192, 4096}, {10, 32.5, 8192, 33},  {3000, 4100, 8192, 3000},
        {5000, 4100, 8192, 4096}, {0, 0, 0, 1},           {700, 14, 511.9, 511}, {100, inf, inf, 100},
        {9000, 5e12, 1e13, 4096}, {256, nan, nan, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " in " + std::to_string(c.minimum) + "..." + std::to_string(c.maximum));
        EXPECT_EQ(IOBufferPolicy::clamp(c.frames, c.minimum, c.maximum), c.expected);
    }
}

// The display name matters only for Safari web apps: "Spotify" gives 2048 there but 512 under the
// mpv identifier. Without a usable identifier the larger size applies, even for a name such as
// "YouTube". Helper processes of a browser get the browser's size.
TEST(IOBufferPolicy, PreferredFramesByKindOfApplication) {
    struct Case {
        std::optional<std::string> bundleID;
        std::optional<std::string> name;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "YouTube", 2048},
        {"", "Netflix", 2048},
        {"com.google.Chrome", std::nullopt, 512},
        {"com.google.Chrome.helper.renderer", std::nullopt, 512},
        {"com.apple.Safari", "Safari", 512},
        {"org.mozilla.firefox", "Firefox", 512},
        {"com.apple.Safari.WebApp.ABC", "Spotify", 2048},
        {"com.apple.Safari.WebApp.ABC", "YouTube", 512},
        {"com.apple.Safari.WebApp.ABC", "Notes", 512},
        {"io.mpv.Mpv", "Spotify", 512},
        {"com.colliderli.iina", std::nullopt, 512},
        {"com.spotify.Client", "Spotify", 2048},
        {"org.example.Unknown", std::nullopt, 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleID.value_or("<none>") + " / " + c.name.value_or("<none>"));
        EXPECT_EQ(IOBufferPolicy::preferredFrames(c.bundleID, c.name), c.expected);
    }
}

class IOBufferPolicyApply : public ::testing::Test {
protected:
    AudioObjectId addDevice(FrameSizeRange range) {
        SimulatedAudioHardware::DeviceSetup setup;
        setup.uid = "dev";
        setup.bufferFrameSizeRange = range;
        return hw.addDevice(setup);
    }

    SimulatedAudioHardware hw{true};
    std::vector<std::string> log;
    // The sink writes into log and is declared after it, so it is destroyed first and cannot write
    // into a dead vector. Lines of other categories are ignored.
    support::log::ScopedSink capture{[this](support::log::Level, std::string_view category, std::string_view line) {
        if (category == "io-buffer") log.emplace_back(line);
    }};
};

// Device 0 stands for no device, so apply() has to return before it makes a single hardware call.
TEST_F(IOBufferPolicyApply, NoDeviceAsksNothing) {
    EXPECT_EQ(IOBufferPolicy::apply(hw, 512, 0), std::nullopt);
    EXPECT_TRUE(hw.callLog().empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(IOBufferPolicyApply, ClampsToRangeAndLogsGrantedSize) {
    auto device = addDevice({14, 4096});
    EXPECT_EQ(IOBufferPolicy::apply(hw, 8000, device), 4096u);
    EXPECT_EQ(hw.deviceBufferFrameSize(device), 4096u);
    ASSERT_EQ(log.size(), 1u);
    // The log gives the size the caller asked for, 8000, not the clamped 4096 that was sent to the
    // device.
    EXPECT_EQ(log[0], "IO buffer: asked 8000, granted 4096 frames (device " + std::to_string(device) + ")");
}

// Without a usable range apply() skips clamp() altogether: 6000 goes through although it is above
// the 4096 cap, whereas clamping to an empty range could have cut it down to 1.
TEST_F(IOBufferPolicyApply, UnreadableOrEmptyRangeAsksRawSize) {
    auto noRange = addDevice({0, 0});
    EXPECT_EQ(IOBufferPolicy::apply(hw, 6000, noRange), 6000u);

    auto failing = addDevice({14, 8192});
    hw.failCall(Call::bufferFrameSizeRange, hardware_status::unknownProperty, failing);
    EXPECT_EQ(IOBufferPolicy::apply(hw, 5000, failing), 5000u);
}

TEST_F(IOBufferPolicyApply, RefusedWriteGivesNoneWithoutLog) {
    auto device = addDevice({14, 4096});
    hw.failCall(Call::setBufferFrameSize, hardware_status::illegalOperation);
    EXPECT_EQ(IOBufferPolicy::apply(hw, 512, device), std::nullopt);
    EXPECT_TRUE(log.empty());
}

// The write succeeded, so the clamped size is still returned when it cannot be confirmed. The log
// then says "set" instead of "granted" to show the difference.
TEST_F(IOBufferPolicyApply, FailedReadBackReportsWrittenSize) {
    auto device = addDevice({14, 4096});
    hw.failCall(Call::bufferFrameSize, hardware_status::badDevice);
    EXPECT_EQ(IOBufferPolicy::apply(hw, 9000, device), 4096u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "IO buffer: asked 9000, set 4096, read-back failed (device " + std::to_string(device) + ")");
}

}  // namespace
}  // namespace sorvane
