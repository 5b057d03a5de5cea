// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/route_signal_snapshot.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Checks how a route, its live flag, the current track and the capture format are reduced to one
// comparable snapshot. The route's kind picks the source of the incoming format: a local player is
// described by its track, a tapped app by its capture. The output channel count and the fallback
// flag come from the route itself, so they remain when it is stopped.
AppRoute routeOf(RouteKind kind, RouteCaptureMode mode) {
    AppRoute route(support::Uuid::random(), "zephra.player.local", "Player", std::nullopt, std::nullopt);
    route.kind = kind;
    route.lastCaptureMode = mode;
    route.effectiveOutputChannelCount = 6;
    return route;
}

// Differs from both capture formats used below in its sample rate, so a snapshot that took the
// wrong source cannot pass.
TrackInfo losslessTrack(std::optional<int> bitrate) {
    TrackInfo track;
    track.sampleRate = 96000.0;
    track.channelCount = 2;
    track.bitDepth = 24;
    track.codecLabel = "FLAC";
    track.averageBitrateKbps = bitrate;
    return track;
}

TEST(RouteSignalSnapshotTest, DescribesWhatComesInOnlyWhileTheRouteIsLive) {
    using Capture = RouteSignalSnapshot::CaptureFormat;
    // The cases hold references to these two routes, so both must outlive the table.
    const auto player = routeOf(RouteKind::localPlayer, RouteCaptureMode::multichannelStream);
    const auto app = routeOf(RouteKind::appTap, RouteCaptureMode::stereoFallback);
    struct Case {
        const char* label;
        const AppRoute& route;
        bool live;
        std::optional<TrackInfo> track;
        std::optional<Capture> capture;
        RouteSignalSnapshot expected;
    };
    // Most rows supply a source that must be ignored. The live app gets a 96000 Hz track but
    // reports its capture's 44100, and the player without a track reports no format rather than
    // borrowing the 8 channels at 48000 of its capture.
    const Case cases[] = {
        {"stopped fallback route",
         app,
         false,
         losslessTrack(900),
         Capture{2, 44100.0},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6, std::nullopt, false, true}},
        {"live app route",
         app,
         true,
         losslessTrack(900),
         Capture{2, 44100.0},
         {2, 44100.0, std::nullopt, std::nullopt, std::nullopt, 6, 44100.0, true, true}},
        {"live app route without engine",
         app,
         true,
         std::nullopt,
         std::nullopt,
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6, std::nullopt, true, true}},
        {"live player with a lossless file",
         player,
         true,
         losslessTrack(std::nullopt),
         Capture{8, 48000.0},
         {2, 96000.0, 24, "FLAC", std::nullopt, 6, 96000.0, true, false}},
        {"live player with a bit rate",
         player,
         true,
         losslessTrack(2100),
         std::nullopt,
         {2, 96000.0, 24, "FLAC", 2100, 6, 96000.0, true, false}},
        {"live player without a track",
         player,
         true,
         std::nullopt,
         Capture{8, 48000.0},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 6, std::nullopt, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RouteSignalSnapshot::of(c.route, c.live, c.track, c.capture), c.expected);
    }
    // With no route to ask, the output count falls back to 2 channels and both flags are false.
    EXPECT_EQ(RouteSignalSnapshot::unknownRoute(),
              (RouteSignalSnapshot{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2,
                                   std::nullopt, false, false}));
}

}  // namespace
}  // namespace sorvane
