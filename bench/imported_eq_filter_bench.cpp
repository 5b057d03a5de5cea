// SPDX-License-Identifier: GPL-3.0-or-later
// Render cost of a route's chain by the number of imported parametric filters it runs: stereo and
// eight channels at 48 kHz in 512-frame blocks, ten bands active, the filters spread over the
// audible range. The per-import filter cap is chosen from "realtime_x" (seconds of audio rendered per
// second of one core): at the cap an eight-channel route must stay far below its real-time budget.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_chain_setup.h"
#include "core/dsp/denormal_guard.h"
#include "core/dsp/route_dsp_chain.h"
#include "core/io/auto_eq_parser.h"

namespace {

using sorvane::HeadphoneProfile;
using sorvane::ParametricFilterSpec;
using sorvane::RouteDSPChain;

constexpr std::int64_t framesPerBlock = 512;
constexpr double sampleRate = 48000;

HeadphoneProfile profileWith(std::int64_t filterCount) {
    HeadphoneProfile profile;
    profile.id = "imported";
    profile.preampDb = -6;
    for (std::int64_t i = 0; i < filterCount; ++i) {
        ParametricFilterSpec filter;
        filter.shape = ParametricFilterSpec::Shape::peaking;
        filter.frequencyHz = 20.0 * std::pow(1000.0, double(i) / double(std::max<std::int64_t>(filterCount, 1)));
        filter.gainDb = (i % 2 == 0 ? 3.0 : -2.5);
        filter.q = 1.0 + double(i % 5) * 0.5;
        profile.filters.push_back(filter);
    }
    return profile;
}

void BM_ImportedFilters(benchmark::State& state) {
    const auto channels = static_cast<std::int64_t>(state.range(0));
    const auto filterCount = static_cast<std::int64_t>(state.range(1));
    RouteDSPChain chain(channels, sampleRate);
    for (std::int64_t b = 0; b < 10; ++b) chain.customEQ().setGain(b % 2 == 0 ? 2.0 : -1.0, b);
    chain.correctionEQ().loadProfile(profileWith(filterCount));
    chain.rebuild(sampleRate);
    sorvane::DenormalGuard::enableFlushToZero();

    const std::vector<float> source = sorvane::bench::oneSecondInterleaved(channels, sampleRate, [](double t) {
        return 0.3 * std::sin(6.283185307179586 * 220 * t) + 0.1 * std::sin(6.283185307179586 * 5100 * t);
    });
    // 100 / realtime_x is the share of a block's duration that rendering it takes, in percent.
    sorvane::bench::renderBlocks(state, chain, source, channels, framesPerBlock, sampleRate);
}

void filterCounts(benchmark::internal::Benchmark* bench) {
    for (const std::int64_t channels : {2, 8}) {
        for (const std::int64_t filters :
             {std::int64_t{0}, std::int64_t{10}, std::int64_t{32}, std::int64_t{sorvane::AutoEqParser::maxFilters},
              std::int64_t{128}, std::int64_t{256}}) {
            bench->Args({channels, filters});
        }
    }
}

}  // namespace

BENCHMARK(BM_ImportedFilters)->Name("ImportedEQ/channels/filters")->Apply(filterCounts);
