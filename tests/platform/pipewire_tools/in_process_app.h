// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An "application" inside the test process: its own PipeWire client with playback streams that
// play a sine and can be paused (as a player corks its stream), resumed and closed.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_hardware.h"

namespace sorvane {
class PipeWireGraph;
class PipeWireStream;
}  // namespace sorvane

namespace sorvane::testing_tools {

class InProcessApp {
public:
    InProcessApp();
    ~InProcessApp();
    bool connected() const { return graph_ != nullptr; }
    // Opens another stream playing a sine of `amplitude` and `frequency` to the sink named `target`.
    HardwareStatus openStream(const std::string& target, float amplitude, double frequency,
                              const std::string& applicationId);
    HardwareStatus setPlaying(std::size_t stream, bool playing);
    // Closes a stream (as a player that closes its stream on pause); the client stays connected.
    HardwareStatus closeStream(std::size_t stream);

private:
    struct Voice;
    std::unique_ptr<PipeWireGraph> graph_;
    std::vector<std::unique_ptr<Voice>> voices_;
};

}  // namespace sorvane::testing_tools
