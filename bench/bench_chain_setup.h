// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the route chain benchmarks share: one second of test material and the loop that renders it
// through a chain block by block, reporting realtime_x (seconds of audio rendered per second of CPU).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/dsp/route_dsp_chain.h"

namespace sorvane::bench {

// One second of `wave` (a function of time in seconds) at `sampleRate`, interleaved over `channels`;
// channel c is scaled by 1 - channelTilt * c.
inline std::vector<float> oneSecondInterleaved(std::int64_t channels, double sampleRate,
                                               const std::function<double(double)>& wave, float channelTilt = 0) {
    const auto frames = static_cast<std::int64_t>(sampleRate);
    std::vector<float> source(std::size_t(channels * frames));
    for (std::int64_t k = 0; k < frames; ++k) {
        const float v = float(wave(double(k) / sampleRate));
        for (std::int64_t c = 0; c < channels; ++c) {
            source[std::size_t(k * channels + c)] = v * (1.0f - channelTilt * float(c));
        }
    }
    return source;
}

// Renders `source` through `chain` in blocks of `framesPerBlock` while `state` runs, starting over at
// its end, and sets the realtime_x counter.
inline void renderBlocks(benchmark::State& state, RouteDSPChain& chain, const std::vector<float>& source,
                         std::int64_t channels, std::int64_t framesPerBlock, double sampleRate) {
    const auto sourceFrames = static_cast<std::int64_t>(source.size()) / channels;
    std::vector<float> block(std::size_t(channels * framesPerBlock));
    std::int64_t position = 0;
    for (auto _ : state) {
        if (position + framesPerBlock > sourceFrames) position = 0;
        std::copy_n(source.begin() + position * channels, block.size(), block.begin());
        chain.processInterleaved({block.data(), framesPerBlock, chain.channelCount()});
        benchmark::DoNotOptimize(block.data());
        position += framesPerBlock;
    }
    state.counters["realtime_x"] =
        benchmark::Counter(double(state.iterations() * framesPerBlock) / sampleRate, benchmark::Counter::kIsRate);
}

}  // namespace sorvane::bench
