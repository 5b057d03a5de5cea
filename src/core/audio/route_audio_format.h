// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact output a route captures for and renders to: device, optional stream, channel count,
// layout name and capture mode.
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/route_capture_mode.h"
#include "platform/audio_hardware.h"

namespace sorvane {

struct RouteAudioFormat {
    AudioObjectId outputDeviceID = 0;
    std::string outputDeviceUID;
    std::optional<std::uint64_t> streamIndex;
    std::int64_t channelCount = 2;
    std::string layoutDescription;
    RouteCaptureMode captureMode = RouteCaptureMode::stereoFallback;

    bool operator==(const RouteAudioFormat&) const = default;

    // The same device as two channels without a stream: "Stereo Fallback".
    static RouteAudioFormat stereoFallback(const RouteAudioFormat& format);
};

}  // namespace sorvane
