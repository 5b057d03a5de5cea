// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/dsp_kernels.h"

#include <cmath>
#include <initializer_list>

#include "core/dsp/beat_bands.h"
#include "core/dsp/finish_state.h"
#include "core/dsp/limiter.h"

namespace sorvane {

#if defined(__x86_64__)
// Holds the scalar kernels and picks the kernel table for a requested instruction set. The vector
// tables are defined in source files of their own and only declared here, while the portable table
// points at the functions below. Those work in place on a block or channel and report through the
// state struct passed in, so the kernels keep nothing between calls themselves.
extern const DspKernels sse2DspKernels;
extern const DspKernels avx2DspKernels;
extern const DspKernels avx512DspKernels;
#endif

namespace {

inline float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

void portableBeatBands(ConstChannelSlice channel, BeatBands& bands) {
    for (std::int64_t k = 0; k < channel.frameCount; ++k) {
        const double x = static_cast<double>(channel[k]);
        for (int i = 0; i < BeatBands::count; ++i) {
            // A second-order section with two state values and no b1 term. The order matters: z1
            // takes the old z2 before the next line replaces it.
            const double y = bands.b0[i] * x + bands.z1[i];
            bands.z1[i] = bands.z2[i] - bands.a1[i] * y;
            bands.z2[i] = bands.b2[i] * x - bands.a2[i] * y;
            const double m = std::fabs(y);
            // A NaN magnitude fails the comparison, so the peak so far is kept.
            bands.peak[i] = bands.peak[i] <= m ? m : bands.peak[i];
        }
    }
}

float portableFinishSteady(InterleavedBlock block, FinishState& state) {
    float* const samples = block.data;
    const std::int64_t count = block.sampleCount();
    float preClip = 0.0f;
    float outPeak = 0.0f;
    bool bent = false;
    for (std::int64_t i = 0; i < count; ++i) {
        const float x = samples[i] * state.scale;
        const float ax = std::fabs(x);
        // Measured after scale but before the headroom gain and the clip; NaN fails the comparison
        // and is passed over.
        preClip = ax > preClip ? ax : preClip;
        bool saturated = false;
        const float y = Limiter::saturate(state.headroom * x, saturated);
        bent |= saturated;
        // The check comes after the mute gain, so both the stored sample and the output peak are
        // finite.
        const float out = finiteOrZero(state.mute * y);
        const float ao = std::fabs(out);
        outPeak = ao > outPeak ? ao : outPeak;
        samples[i] = out;
    }
    state.preClipPeak = preClip;
    state.clipped = bent;
    return outPeak;
}

float portableSoftClip(InterleavedBlock block, FinishState& state) {
    float* const samples = block.data;
    const std::int64_t count = block.sampleCount();
    float outPeak = 0.0f;
    bool bent = false;
    for (std::int64_t i = 0; i < count; ++i) {
        bool saturated = false;
        const float y = finiteOrZero(Limiter::saturate(samples[i], saturated));
        bent |= saturated;
        samples[i] = y;
        const float a = std::fabs(y);
        outPeak = a > outPeak ? a : outPeak;
    }
    // Overwritten for each block, not accumulated; preClipPeak is left untouched here.
    state.clipped = bent;
    return outPeak;
}

// The null cascadePass has to be tested for before a call.
constinit const DspKernels portableDspKernels{
    .path = SimdPath::portable,
    .laneWidth = 1,
    .maxPassChannels = 1,
    .cascadePass = nullptr,
    .beatBands = &portableBeatBands,
    .finishSteady = &portableFinishSteady,
    .softClip = &portableSoftClip,
};

const DspKernels& tableOf(SimdPath path) {
    switch (path) {
#if defined(__x86_64__)
        case SimdPath::sse2:
            return sse2DspKernels;
        case SimdPath::avx2:
            return avx2DspKernels;
        case SimdPath::avx512:
            return avx512DspKernels;
#endif
        default:
            return portableDspKernels;
    }
}

}  // namespace

// Tries the widest path first and relies on SimdPath values rising with width. Asked for avx512 on
// a CPU that stops at AVX2, it skips the first entry and returns the AVX2 table; asked for avx2 on
// an AVX-512 CPU, it still returns AVX2.
const DspKernels& DspKernels::forPath(SimdPath path) {
    for (SimdPath p : {SimdPath::avx512, SimdPath::avx2, SimdPath::sse2}) {
        if (p <= path && isSimdPathAvailable(p)) return tableOf(p);
    }
    return portableDspKernels;
}

}  // namespace sorvane
