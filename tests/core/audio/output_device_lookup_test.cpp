// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/output_device_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "support/simulated_audio_hardware.h"

namespace sorvane {
namespace {

using Call = SimulatedAudioHardware::Call;
using Mode = RouteCaptureMode;

// Checks how an output device's streams are named, listed and chosen, and how a route request
// turns into a format. The choice runs on plain vectors of stream descriptions, while listing and
// resolving read a simulated hardware object filled by each test. Resolving brings the steps
// together: find the device by uid or default, list its usable streams, choose one, or settle on a
// stereo fallback. Faults set on the simulated hardware stay in force for the calls that follow,
// so the order of the last checks in the resolving test matters.
TEST(OutputDeviceStreamInfo, NamesLayoutsByChannelCount) {
    // Counts without a layout name of their own, here 3 and 16, fall back to the number followed
    // by "ch".
    const std::pair<int, const char*> cases[] = {{1, "Mono"}, {2, "Stereo"}, {3, "3 ch"},   {6, "5.1"},
                                                 {8, "7.1"},  {10, "7.1.2"}, {12, "7.1.4"}, {16, "16 ch"}};
    for (const auto& [channels, name] : cases) {
        SCOPED_TRACE(channels);
        EXPECT_EQ(OutputDeviceStreamInfo::layoutName(channels), name);
    }
}

TEST(OutputDeviceLookup, SelectsStreams) {
    const std::vector<OutputDeviceStreamInfo> streams = {
        {0, 6, "5.1"}, {1, 8, "7.1"}, {2, 2, "Stereo"}, {3, 8, "7.1"}, {4, 2, "Stereo"}};
    struct Case {
        std::optional<std::uint64_t> requested;
        bool preferStereo;
        std::optional<std::uint64_t> chosen;
    };
    // A requested index beats the stereo preference, and a missing one (7) yields nothing instead
    // of another stream. Without a request, ties go to the earlier entry: stream 2 before 4 for
    // stereo, stream 1 before 3 for the widest.
    const Case cases[] = {
        {3, true, 3},
        {7, false, std::nullopt},
        {std::nullopt, true, 2},
        {std::nullopt, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("requested " + (c.requested ? std::to_string(*c.requested) : std::string("none")) +
                     (c.preferStereo ? ", stereo preferred" : ""));
        const auto stream = OutputDeviceLookup::selectStream(streams, c.requested, c.preferStereo);
        EXPECT_EQ(stream ? std::optional(stream->streamIndex) : std::nullopt, c.chosen);
    }
    // Preferring stereo does not fall back to the widest stream; the caller has to handle the
    // empty result.
    EXPECT_EQ(OutputDeviceLookup::selectStream({{0, 6, "5.1"}}, std::nullopt, true), std::nullopt);
    EXPECT_EQ(OutputDeviceLookup::selectStream({}, std::nullopt, false), std::nullopt);
}

TEST(OutputDeviceLookup, ListsOnlyStreamsWithChannelsByTheirPosition) {
    SimulatedAudioHardware hardware(true);
    const auto device = hardware.addDevice({"dev", "Dev", {2, 0, 6, 4}});
    // Stream 1 has no channels and stream 3 cannot be read, so both drop out. Stream 2 must still
    // be reported as 2, its position on the device, not as 1, its position in the filtered list.
    hardware.failCall(Call::streamVirtualFormat, hardware_status::badStream, hardware.streamsOf(device)[3]);
    EXPECT_EQ(OutputDeviceLookup::outputStreams(hardware, device),
              (std::vector<OutputDeviceStreamInfo>{{0, 2, "Stereo"}, {2, 6, "5.1"}}));
}

TEST(OutputDeviceLookup, ResolvesRouteFormats) {
    SimulatedAudioHardware hardware(true);
    const auto speakers = hardware.addDevice({"speakers", "Speakers", {6}});
    const auto hdmi = hardware.addDevice({"hdmi", "HDMI", {2, 0, 8, 8}});
    const auto silent = hardware.addDevice({"silent", "Silent", {0}});
    (void)silent;

    struct Case {
        const char* name;
        std::optional<std::string> uid;
        std::optional<std::uint64_t> index;
        bool preferStereo;
        std::optional<RouteAudioFormat> expected;
    };
    // A fallback stands in only when no index was requested: "silent" gets one, but index 1 of
    // "hdmi", which has no channels, yields nothing. Speakers with stereo preferred also get the
    // fallback, since their one stream has 6 channels. Index 3 shows that an explicit request
    // overrides the stereo preference.
    const Case cases[] = {
        {"default, multichannel", std::nullopt, std::nullopt, false,
         RouteAudioFormat{speakers, "speakers", 0, 6, "5.1", Mode::multichannelStream}},
        {"empty uid is the default", "", std::nullopt, true,
         RouteAudioFormat{speakers, "speakers", std::nullopt, 2, "Stereo Fallback", Mode::stereoFallback}},
        {"widest, lowest index", "hdmi", std::nullopt, false,
         RouteAudioFormat{hdmi, "hdmi", 2, 8, "7.1", Mode::multichannelStream}},
        {"first stereo stream", "hdmi", std::nullopt, true,
         RouteAudioFormat{hdmi, "hdmi", 0, 2, "Stereo", Mode::multichannelStream}},
        {"requested index", "hdmi", 3, true, RouteAudioFormat{hdmi, "hdmi", 3, 8, "7.1", Mode::multichannelStream}},
        {"requested index without channels", "hdmi", 1, false, std::nullopt},
        {"requested index missing", "hdmi", 9, false, std::nullopt},
        {"no usable stream", "silent", std::nullopt, false,
         RouteAudioFormat{silent, "silent", std::nullopt, 2, "Stereo Fallback", Mode::stereoFallback}},
        {"unknown uid", "usb", std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutputDeviceLookup::resolveRouteFormat(hardware, c.uid, c.index, c.preferStereo), c.expected);
    }

    // A device whose uid cannot be read can no longer be found by that uid.
    hardware.failCall(Call::deviceUID, hardware_status::badDevice, hdmi);
    EXPECT_EQ(OutputDeviceLookup::resolveRouteFormat(hardware, "hdmi", std::nullopt, false), std::nullopt);
    hardware.failCall(Call::defaultOutputDevice, hardware_status::notRunning);
    EXPECT_EQ(OutputDeviceLookup::resolveRouteFormat(hardware, std::nullopt, std::nullopt, false), std::nullopt);
    // The default device lookup still fails at this point, so this passes only if a lookup by uid
    // does not depend on the default.
    EXPECT_EQ(OutputDeviceLookup::resolve(hardware, "speakers"), speakers);
}

TEST(OutputDeviceLookup, NamesDevicesByUidWithoutFallingBackToTheDefault) {
    SimulatedAudioHardware hardware(true);
    hardware.addDevice({"speakers", "Speakers", {2}});
    EXPECT_EQ(OutputDeviceLookup::name(hardware, std::string("speakers")), "Speakers");
    // An empty uid stands for the default device when resolving a route, but here it names
    // nothing.
    EXPECT_EQ(OutputDeviceLookup::name(hardware, std::string("")), std::nullopt);
    EXPECT_EQ(OutputDeviceLookup::name(hardware, std::string("usb")), std::nullopt);
}

TEST(RouteAudioFormat, StereoFallbackDiffersFromAStereoStream) {
    const RouteAudioFormat stereo{7, "d", 0, 2, "Stereo", Mode::multichannelStream};
    // Device, uid and channel count carry over. The stream index, the label and the mode are what
    // set the two formats apart.
    const auto fallback = RouteAudioFormat::stereoFallback(stereo);
    EXPECT_EQ(fallback, (RouteAudioFormat{7, "d", std::nullopt, 2, "Stereo Fallback", Mode::stereoFallback}));
    EXPECT_NE(fallback, stereo);
}

}  // namespace
}  // namespace sorvane
