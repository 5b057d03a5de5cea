// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/route_audio_format.h"

namespace sorvane {

// Keeps only the device's identifier and UID; dropping the stream index makes the capture engine
// choose a stereo mixdown tap.
RouteAudioFormat RouteAudioFormat::stereoFallback(const RouteAudioFormat& format) {
    return RouteAudioFormat{format.outputDeviceID, format.outputDeviceUID,          std::nullopt, 2,
                            "Stereo Fallback",     RouteCaptureMode::stereoFallback};
}

}  // namespace sorvane
