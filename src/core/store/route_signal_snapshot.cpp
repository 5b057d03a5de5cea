// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/route_signal_snapshot.h"

namespace sorvane {

namespace {

// Builds the format readout by starting from an empty snapshot and filling in only what the
// route's source can tell. Output channels, live state and fallback state come from the arguments
// directly, while the input details come from either the player track or the capture engine, never
// both.
void describeTrack(RouteSignalSnapshot& snapshot, const TrackInfo& track) {
    snapshot.inChannels = track.channelCount;
    snapshot.inSampleRate = track.sampleRate;
    snapshot.inBitDepth = track.bitDepth;
    snapshot.inCodec = track.codecLabel;
    snapshot.inBitrateKbps = track.averageBitrateKbps;
    // The output rate is taken from the source rate, so both show the same figure.
    snapshot.outSampleRate = track.sampleRate;
}

void describeCapture(RouteSignalSnapshot& snapshot, const RouteSignalSnapshot::CaptureFormat& capture) {
    snapshot.inChannels = capture.channelCount;
    snapshot.inSampleRate = capture.sampleRate;
    snapshot.outSampleRate = capture.sampleRate;
}

}  // namespace

RouteSignalSnapshot RouteSignalSnapshot::of(const AppRoute& route, bool isLive,
                                            const std::optional<TrackInfo>& playerTrack,
                                            const std::optional<CaptureFormat>& capture) {
    RouteSignalSnapshot snapshot;
    snapshot.outChannels = route.effectiveOutputChannelCount;
    snapshot.isLive = isLive;
    snapshot.isFallback = route.lastCaptureMode == RouteCaptureMode::stereoFallback;
    // Leaves here with the rates and input fields unset, yet with the output channel count and
    // fallback flag already filled.
    if (!isLive) return snapshot;
    if (route.kind == RouteKind::localPlayer) {
        if (playerTrack) describeTrack(snapshot, *playerTrack);
    } else if (capture) {
        describeCapture(snapshot, *capture);
    }
    return snapshot;
}

}  // namespace sorvane
