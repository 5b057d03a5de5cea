// SPDX-License-Identifier: GPL-3.0-or-later
// The final stage written once over an instruction set's vector operations L: trim, headroom gain,
// soft clip, mute gain and the finite check per sample, with the scalar stage's operations in the
// same order. Included only by the per-instruction-set kernel files.
#pragma once

#include <cstdint>

#include "core/dsp/finish_state.h"
#include "core/dsp/interleaved_block.h"
#include "core/dsp/limiter.h"

namespace sorvane {

template <class L>
class FinishKernel {
public:
    using F = typename L::F;
    using M = typename L::M;
    static constexpr int W = L::width;

    static float finishSteady(InterleavedBlock block, FinishState& state) {
        const F scale = L::set1(state.scale);
        const F headroom = L::set1(state.headroom);
        const F mute = L::set1(state.mute);
        F preClip = L::zero();
        F outPeak = L::zero();
        bool bent = false;
        auto one = [&](F in) {
            const F x = L::mul(in, scale);
            preClip = L::max(L::abs(x), preClip);  // a magnitude that is not a number never wins
            const F out = finiteOrZero(L::mul(mute, saturate(L::mul(headroom, x), bent)));
            outPeak = L::max(L::abs(out), outPeak);
            return out;
        };
        forEachVector(block.data, block.sampleCount(), one);
        state.preClipPeak = L::hmax(preClip);
        state.clipped = bent;
        return L::hmax(outPeak);
    }

    static float softClip(InterleavedBlock block, FinishState& state) {
        F outPeak = L::zero();
        bool bent = false;
        auto one = [&](F in) {
            const F out = finiteOrZero(saturate(in, bent));
            outPeak = L::max(L::abs(out), outPeak);
            return out;
        };
        forEachVector(block.data, block.sampleCount(), one);
        state.clipped = bent;
        return L::hmax(outPeak);
    }

private:
    // Runs f over whole vectors, then over the rest padded with silence.
    template <class Step>
    static inline __attribute__((always_inline)) void forEachVector(float* samples, std::int64_t count, Step& f) {
        std::int64_t i = 0;
        for (; i + W <= count; i += W) L::storeu(samples + i, f(L::loadu(samples + i)));
        if (i == count) return;
        alignas(64) float rest[W] = {};
        const std::int64_t left = count - i;
        for (std::int64_t k = 0; k < left; ++k) rest[k] = samples[i + k];
        L::store(rest, f(L::load(rest)));
        for (std::int64_t k = 0; k < left; ++k) samples[i + k] = rest[k];
    }

    static inline __attribute__((always_inline)) F finiteOrZero(F v) {
        return L::select(L::le(L::abs(v), L::set1(3.40282347e38f)), v, L::zero());
    }

    // The limiter's single-precision soft knee; sets bent when any lane was bent.
    static inline __attribute__((always_inline)) F saturate(F x, bool& bent) {
        constexpr float knee = static_cast<float>(Limiter::kneeStart);
        constexpr float top = static_cast<float>(Limiter::ceiling);
        constexpr float slope = static_cast<float>(Limiter::scale);
        constexpr float span = top - knee;
        const F a = L::abs(x);
        const M quiet = L::le(a, L::set1(knee));
        if (L::all(quiet)) return x;
        bent = true;
        const F t = L::mul(L::sub(a, L::set1(knee)), L::set1(slope));
        const F t2 = L::mul(t, t);
        const F n =
            L::add(L::mul(L::add(L::mul(L::add(t2, L::set1(378.0f)), t2), L::set1(17325.0f)), t2), L::set1(135135.0f));
        const F d = L::add(
            L::mul(L::add(L::mul(L::add(L::mul(L::set1(28.0f), t2), L::set1(3150.0f)), t2), L::set1(62370.0f)), t2),
            L::set1(135135.0f));
        F s = L::add(L::set1(knee), L::mul(L::set1(span), L::div(L::mul(t, n), d)));
        s = L::select(L::gt(s, L::set1(top)), L::set1(top), s);
        s = L::select(L::ge(t, L::set1(4.971787f)), L::set1(top), s);
        const F signedS = L::select(L::lt(x, L::zero()), L::neg(s), s);
        return L::select(quiet, x, signedS);
    }
};

}  // namespace sorvane
