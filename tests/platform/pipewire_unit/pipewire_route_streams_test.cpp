// SPDX-License-Identifier: GPL-3.0-or-later
// What a playback stream accepts and the channel positions it asks for, without a server.
#include "platform/pipewire/pipewire_route_streams.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace sorvane {
namespace {

using Positions = std::vector<std::string>;

TEST(PipeWireRouteStreamsTest, PlaysPackedInterleavedFloatOfSaneRateAndChannels) {
    EXPECT_TRUE(PipeWireRouteStreams::isPlayableFormat(AudioStreamFormat::interleavedFloat32(48000, 2)));
    EXPECT_TRUE(PipeWireRouteStreams::isPlayableFormat(AudioStreamFormat::interleavedFloat32(1000, 1)));
    EXPECT_TRUE(PipeWireRouteStreams::isPlayableFormat(AudioStreamFormat::interleavedFloat32(768000, 64)));

    // Builds a fresh 48000 Hz stereo format, which is playable as it stands, for each call and
    // lets the caller alter it, so a refusal comes from that one altered field.
    auto changed = [](auto change) {
        AudioStreamFormat format = AudioStreamFormat::interleavedFloat32(48000, 2);
        change(format);
        return PipeWireRouteStreams::isPlayableFormat(format);
    };
    EXPECT_FALSE(changed([](AudioStreamFormat& f) { f.formatId = 0; }));
    // Assigns instead of adding, so packed is the only flag left and nothing says that the samples
    // are float.
    EXPECT_FALSE(changed([](AudioStreamFormat& f) { f.formatFlags = AudioStreamFormat::kFormatFlagIsPacked; }));
    EXPECT_FALSE(
        changed([](AudioStreamFormat& f) { f.formatFlags |= AudioStreamFormat::kFormatFlagIsNonInterleaved; }));
    EXPECT_FALSE(changed([](AudioStreamFormat& f) { f.bitsPerChannel = 16; }));
    // Two 32-bit channels need 2 * 4 = 8 bytes in a frame, so 4 contradicts the channel count.
    EXPECT_FALSE(changed([](AudioStreamFormat& f) { f.bytesPerFrame = 4; }));
    EXPECT_FALSE(changed([](AudioStreamFormat& f) { f.sampleRate = 999; }));
    // Every ordered comparison with NaN is false, so a range check that only looks for too low or
    // too high would let it pass.
    EXPECT_FALSE(changed([](AudioStreamFormat& f) { f.sampleRate = std::numeric_limits<double>::quiet_NaN(); }));
    EXPECT_FALSE(PipeWireRouteStreams::isPlayableFormat(AudioStreamFormat::interleavedFloat32(48000, 0)));
    EXPECT_FALSE(PipeWireRouteStreams::isPlayableFormat(AudioStreamFormat::interleavedFloat32(48000, 65)));
    EXPECT_FALSE(PipeWireRouteStreams::isPlayableFormat(AudioStreamFormat::interleavedFloat32(800000, 2)));
}

// A matching count, 6 against 6, takes the device's list. Otherwise one channel becomes MONO and
// two become FL and FR, even when the device gives no positions; four against six yields an empty
// list.
TEST(PipeWireRouteStreamsTest, PlaybackTakesTheDevicePositionsWhenTheChannelsMatch) {
    const Positions surround{"FL", "FR", "FC", "LFE", "RL", "RR"};
    EXPECT_EQ(PipeWireRouteStreams::playbackPositions(6, surround), surround);
    EXPECT_EQ(PipeWireRouteStreams::playbackPositions(2, surround), (Positions{"FL", "FR"}));
    EXPECT_EQ(PipeWireRouteStreams::playbackPositions(1, surround), (Positions{"MONO"}));
    EXPECT_EQ(PipeWireRouteStreams::playbackPositions(4, surround), Positions{});
    EXPECT_EQ(PipeWireRouteStreams::playbackPositions(2, {}), (Positions{"FL", "FR"}));
}

}  // namespace
}  // namespace sorvane
