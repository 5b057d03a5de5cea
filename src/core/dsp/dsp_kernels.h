// The render kernels of one instruction set. Each gives bit for bit the results of the portable
// arithmetic; a table is picked once when a chain is set up and only for a path the CPU runs.
#pragma once

#include <cstdint>

#include "core/dsp/cascade_lanes.h"
#include "core/dsp/simd_path.h"

namespace sorvane {

struct BeatBands;
struct FinishState;

struct DspKernels {
    SimdPath path = SimdPath::portable;
    int laneWidth = 1;        // floats per vector
    int maxPassChannels = 1;  // largest channel group of one cascade pass
    // Runs the lanes' sections over frameCount frames of the pass's channels, in place; samples
    // points at the first of them. Null on the portable path, which runs one section at a time.
    void (*cascadePass)(CascadeLanes& lanes, float* samples, std::int64_t frameCount, std::int64_t stride) = nullptr;
    // The beat meter's band-pass sections over the first channel; state and peaks in bands.
    void (*beatBands)(const float* samples, std::int64_t frameCount, std::int64_t channelCount,
                      BeatBands& bands) = nullptr;
    // The final stage at a steady mute and headroom gain over count samples: scale, headroom gain,
    // soft clip, mute gain, finite check. Returns the output peak; the rest is reported in state.
    float (*finishSteady)(float* samples, std::int64_t count, FinishState& state) = nullptr;
    // The soft clip and finite check alone over count samples; returns the output peak.
    float (*softClip)(float* samples, std::int64_t count, FinishState& state) = nullptr;

    // The kernels of path, or of the widest available path below it when this machine lacks it.
    static const DspKernels& forPath(SimdPath path);
};

}  // namespace sorvane
