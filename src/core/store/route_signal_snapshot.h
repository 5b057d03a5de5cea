// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signal format readout of the EQ editor for one route: what comes in (channels, rate and, for
// the player deck, the file's bit depth, codec and bit rate) and what goes out.
#include <cstdint>
#include <optional>
#include <string>

#include "core/audio/track_info.h"
#include "core/models/app_route.h"

namespace sorvane {

struct RouteSignalSnapshot {
    std::optional<std::int64_t> inChannels;
    std::optional<double> inSampleRate;
    std::optional<std::int64_t> inBitDepth;
    std::optional<std::string> inCodec;
    std::optional<std::int64_t> inBitrateKbps;
    std::int64_t outChannels = 2;
    std::optional<double> outSampleRate;
    bool isLive = false;
    bool isFallback = false;

    // What a live application route's capture engine reports.
    struct CaptureFormat {
        std::optional<std::int64_t> channelCount;
        std::optional<double> sampleRate;
    };

    // Two output channels, nothing else known.
    static RouteSignalSnapshot unknownRoute() { return {}; }
    // `playerTrack`: the player deck's current track (player route); `capture`: the route's capture
    // engine, none without one (application route). Neither is read while the route is not live.
    static RouteSignalSnapshot of(const AppRoute& route, bool isLive, const std::optional<TrackInfo>& playerTrack,
                                  const std::optional<CaptureFormat>& capture);

    friend bool operator==(const RouteSignalSnapshot&, const RouteSignalSnapshot&) = default;
};

}  // namespace sorvane
