// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the PipeWire layer makes and names itself: the ids it hands out for hardware objects, and
// the names and properties of the nodes its client creates on the server.
#include <pipewire/keys.h>

#include "platform/audio_hardware.h"
#include "platform/pipewire/pipewire_properties.h"

namespace sorvane {

// One sequence of object ids for everything the layer shows as an AudioObjectId (processes,
// devices, their streams, taps and aggregate devices), so no two objects ever share an id, not
// even across a reconnect. Guarded by the graph's loop lock, like the objects it numbers.
class PipeWireObjectIds {
public:
    AudioObjectId next() { return next_++; }

private:
    AudioObjectId next_ = 0x100;
};

namespace pipewire_own_nodes {

// Every node our client creates is named with this prefix; tap sinks, monitor capture streams and
// playback streams each with their own.
inline constexpr const char* kPrefix = "com.sorvane.";
inline constexpr const char* kTapSinkPrefix = "com.sorvane.tap.";
inline constexpr const char* kMonitorCapturePrefix = "com.sorvane.aggregate.";
inline constexpr const char* kPlaybackPrefix = "com.sorvane.output.";

// Whether a node with these properties is one our client made.
inline bool isOwn(const pipewire_properties::Properties& props) {
    return pipewire_properties::lookup(props, PW_KEY_NODE_NAME).value_or("").rfind(kPrefix, 0) == 0;
}

// WirePlumber 0.4 suspends a node idle for this long from a timer that outlives the node; a node
// destroyed within that time crashes it. Our nodes go idle and away together, so they opt out.
inline constexpr const char* kSuspendTimeoutKey = "session.suspend-timeout-seconds";

}  // namespace pipewire_own_nodes

}  // namespace sorvane
