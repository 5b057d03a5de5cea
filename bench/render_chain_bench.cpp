// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of a route's full render chain: ten bands with per-channel deltas, a ten-filter
// correction profile, soft clip and meters, at 48 kHz, per instruction set, channel count and block
// length. realtime_x is seconds of audio rendered per second of CPU time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_chain_setup.h"
#include "core/dsp/denormal_guard.h"
#include "core/dsp/route_dsp_chain.h"
#include "core/dsp/simd_path.h"

using sorvane::DenormalGuard;

namespace {

using sorvane::HeadphoneProfile;
using sorvane::ParametricFilterSpec;
using sorvane::RouteDSPChain;
using sorvane::SimdPath;

// Builds the correction profile from three parallel arrays, where index i picks the frequency,
// gain and Q of one filter, so an edit must keep all three aligned and at ten entries.
HeadphoneProfile tenFilterProfile() {
    HeadphoneProfile p;
    p.id = "bench";
    p.preampDb = -6.2;
    const double freqs[10] = {25, 110, 220, 900, 1900, 3200, 5400, 7000, 9500, 14000};
    const double gains[10] = {5.5, -3.1, -1.8, 1.2, -2.4, 3.6, -4.2, 2.1, -3.3, 4.0};
    const double qs[10] = {0.7, 0.9, 1.4, 1.1, 2.0, 2.8, 3.5, 4.0, 2.2, 0.7};
    for (int i = 0; i < 10; ++i) {
        ParametricFilterSpec s;
        // The two ends are shelves and the eight between are peaks: i = 0 gives a low shelf at 25
        // Hz, i = 9 a high shelf at 14000 Hz.
        s.shape = i == 0 ? ParametricFilterSpec::Shape::lowShelf
                         : (i == 9 ? ParametricFilterSpec::Shape::highShelf : ParametricFilterSpec::Shape::peaking);
        s.frequencyHz = freqs[i];
        s.gainDb = gains[i];
        s.q = qs[i];
        p.filters.push_back(s);
    }
    return p;
}

// Reads path, channels and frames by position, sets up one chain for that combination, and hands
// it to renderBlocks with a prepared signal.
void BM_RenderChain(benchmark::State& state) {
    const auto path = static_cast<SimdPath>(state.range(0));
    const auto channels = static_cast<std::int64_t>(state.range(1));
    const auto framesPerBlock = static_cast<std::int64_t>(state.range(2));
    // Checked before the chain is given the path; the return ends this combination without
    // rendering, and the others still run.
    if (!sorvane::isSimdPathAvailable(path)) {
        state.SkipWithError("this CPU lacks the instruction set");
        return;
    }
    state.SetLabel(sorvane::simdPathName(path));
    RouteDSPChain chain(channels, 48000);
    chain.setSimdPath(path);
    const double gains[10] = {4, 3, 1, -1, -2, 0.5, 2, 3, 1.5, -1};
    for (std::int64_t b = 0; b < 10; ++b) chain.customEQ().setGain(gains[b], b);
    // Each channel gets its own offset on its own band: with eight channels, channel 0 has 0.5 on
    // band 0 and channel 7 has 4.0 on band 7. The modulo keeps the band index within the ten
    // bands.
    for (std::int64_t c = 0; c < channels; ++c) chain.customEQ().setChannelDelta(0.5 * double(c + 1), c % 10, c);
    chain.correctionEQ().loadProfile(tenFilterProfile());
    chain.setRouteGain(2);
    chain.setOutputTrim(-1);
    chain.rebuild(48000);
    DenormalGuard::enableFlushToZero();

    // One second of program-like material, replayed block by block.
    const std::vector<float> source = sorvane::bench::oneSecondInterleaved(
        channels, 48000,
        [](double t) {
            // The factor is two pi and t is in seconds. The three sines together peak at no more
            // than 0.65.
            return 0.35 * std::sin(6.283185307179586 * 110 * t) + 0.2 * std::sin(6.283185307179586 * 2300 * t) +
                   0.1 * std::sin(6.283185307179586 * 9100 * t);
        },
        0.05f);
    sorvane::bench::renderBlocks(state, chain, source, channels, framesPerBlock, 48000);
    // Items are frames, not samples: a 512-frame block counts 512 for one channel or eight.
    state.SetItemsProcessed(state.iterations() * framesPerBlock);
}

}  // namespace

// Registers 4 x 3 x 4 = 48 combinations, whatever the CPU supports. The order of the names and
// arguments must match the state.range indices in BM_RenderChain.
void pathsChannelsAndBlocks(benchmark::internal::Benchmark* b) {
    b->ArgNames({"path", "channels", "frames"});
    for (const SimdPath path : {SimdPath::portable, SimdPath::sse2, SimdPath::avx2, SimdPath::avx512}) {
        for (const int channels : {1, 2, 8}) {
            for (const int frames : {64, 256, 512, 1024}) b->Args({static_cast<int>(path), channels, frames});
        }
    }
}

BENCHMARK(BM_RenderChain)->Name("RenderChain")->Apply(pathsChannelsAndBlocks);
