// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Connects a tool's own PipeWire stream as interleaved stereo 32-bit float, linked by the session
// manager, with buffers mapped and the process callback on the data thread.
#include <pipewire/pipewire.h>

#include <cstdint>

namespace sorvane::testing_tools {

bool connectStereoFloatStream(pw_stream* stream, pw_direction direction, std::uint32_t rate);

}  // namespace sorvane::testing_tools
