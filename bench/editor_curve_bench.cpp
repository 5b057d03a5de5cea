// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's response curve as a fader move recomputes it: the route's ten band sections designed
// again with the moved band's new gain, then the 200-point curve of those sections and ten correction
// filters through the curve views' shared cache. Also the same curve with nothing cached.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/dsp/biquad_coefficients.h"
#include "core/dsp/biquad_kind.h"
#include "core/models/eq_band_state.h"
#include "core/store/custom_eq_coefficients.h"
#include "ui/kit/eq_curve_response_cache.h"

namespace {

constexpr double kSampleRate = 48000;
constexpr std::int64_t kPoints = 200;
constexpr double kDbRange = 18;
const QSizeF kCurveSize(1000, 246);

// Ten peaking filters of a headphone correction, spread over the audible range.
std::vector<sorvane::BiquadCoefficients> correctionSections() {
    std::vector<sorvane::BiquadCoefficients> sections;
    for (int i = 0; i < 10; ++i) {
        const double frequency = 40.0 * std::pow(1.9, i);
        sections.push_back(sorvane::BiquadCoefficients::design(sorvane::BiquadKind::peaking, kSampleRate, frequency,
                                                               (i % 2 == 0 ? 3.5 : -2.5), 1.2));
    }
    return sections;
}

std::vector<double> shapedGains() {
    return {4, 3, 1, 0, -1, -2, 0, 2, 3, 1};
}

// One fader move: band 4 takes a gain the cache has not seen, the ten sections are designed again
// and the curve is recomputed; the other nineteen sections' curves come from the cache.
void faderMove(benchmark::State& state) {
    const auto bands = sorvane::EQBandState::defaultBands();
    const auto correction = correctionSections();
    std::vector<double> gains = shapedGains();
    sorvane::EQCurveResponseCache cache;
    cache.response(sorvane::customCoefficients(bands, gains, kSampleRate), correction, kSampleRate, kCurveSize, kPoints,
                   kDbRange);
    std::int64_t step = 0;
    for (auto _ : state) {
        gains[4] = -12.0 + static_cast<double>(++step % 2400) * 0.01;
        const auto custom = sorvane::customCoefficients(bands, gains, kSampleRate);
        benchmark::DoNotOptimize(cache.response(custom, correction, kSampleRate, kCurveSize, kPoints, kDbRange));
    }
}
BENCHMARK(faderMove)->Unit(benchmark::kMillisecond);

// The same curve with an empty cache: all twenty sections evaluated at every point.
void curveFromNothing(benchmark::State& state) {
    const auto bands = sorvane::EQBandState::defaultBands();
    const auto correction = correctionSections();
    const std::vector<double> gains = shapedGains();
    for (auto _ : state) {
        sorvane::EQCurveResponseCache cache;
        const auto custom = sorvane::customCoefficients(bands, gains, kSampleRate);
        benchmark::DoNotOptimize(cache.response(custom, correction, kSampleRate, kCurveSize, kPoints, kDbRange));
    }
}
BENCHMARK(curveFromNothing)->Unit(benchmark::kMillisecond);

}  // namespace
