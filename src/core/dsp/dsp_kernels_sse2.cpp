// SPDX-License-Identifier: GPL-3.0-or-later
// The render kernels built for SSE2, the x86-64 baseline.
#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstdint>

#include "core/dsp/beat_band_kernel.h"
#include "core/dsp/cascade_pass_kernel.h"
#include "core/dsp/dsp_kernels.h"
#include "core/dsp/finish_kernel.h"

namespace sorvane {

namespace {

// Wraps SSE2 intrinsics as stateless static operations on four floats, four 32-bit integers or two
// doubles, and instantiates the shared render kernels over them. Comparisons and the step window
// give masks whose lanes are all ones or all zeros, which select and all then consume. The frame
// helpers take a frame size G of 1 or 2 and reject other sizes at compile time. Callers reach the
// instantiated kernels through the function pointers in the constant table at the end.
struct Sse2Vectors {
    using F = __m128;
    using M = __m128;
    using I = __m128i;
    using D = __m128d;
    using OutLanes = int;
    static constexpr int width = 4;
    static constexpr int doubleWidth = 2;
    static constexpr std::int32_t signBit = std::int32_t(0x80000000u);

    // load and store need an address that is a multiple of 16 and can fault otherwise; loadu and
    // storeu accept any float address.
    static F load(const float* p) { return _mm_load_ps(p); }
    static F loadu(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, F v) { _mm_store_ps(p, v); }
    static void storeu(float* p, F v) { _mm_storeu_ps(p, v); }
    static F zero() { return _mm_setzero_ps(); }
    static F set1(float x) { return _mm_set1_ps(x); }
    static F add(F a, F b) { return _mm_add_ps(a, b); }
    static F sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F div(F a, F b) { return _mm_div_ps(a, b); }
    // When either operand is NaN the instruction returns b, so operand order matters: a running
    // peak passed as b survives a NaN sample passed as a.
    static F max(F a, F b) { return _mm_max_ps(a, b); }
    static F abs(F a) { return _mm_and_ps(a, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff))); }
    static F neg(F a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0f)); }
    // These comparisons are false in a lane holding NaN, so a test such as magnitude <= limit also
    // rejects NaN.
    static M le(F a, F b) { return _mm_cmple_ps(a, b); }
    static M lt(F a, F b) { return _mm_cmplt_ps(a, b); }
    static M gt(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static M ge(F a, F b) { return _mm_cmpge_ps(a, b); }
    static bool all(M m) { return _mm_movemask_ps(m) == 0xf; }
    static F select(M m, F a, F b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
    static float hmax(F v) {
        // Swaps the halves, then the neighbours, so lane 0 ends up with the maximum of all four:
        // [1, 4, 2, 3] becomes [2, 4, 2, 4], then 4 everywhere.
        v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
        v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtss_f32(v);
    }

    static I loadInt(const std::int32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static I setInt(std::int32_t x) { return _mm_set1_epi32(x); }
    static M maskOf(I lanes) { return _mm_castsi128_ps(lanes); }
    // Lanes whose step count since their start lies in [0, frameCount): one unsigned comparison,
    // done as a signed one with both sides moved by the sign bit.
    static I windowLimit(std::int32_t frameCount) { return _mm_set1_epi32(frameCount ^ signBit); }
    static M window(I now, I start, I limit) {
        // With frameCount 100, a lane 99 steps past its start passes. A lane 5 steps before it has
        // the difference -5, which is 4294967291 unsigned, and fails. A frameCount of 0 passes no
        // lane.
        const I since = _mm_xor_si128(_mm_sub_epi32(now, start), _mm_set1_epi32(signBit));
        return _mm_castsi128_ps(_mm_cmpgt_epi32(limit, since));
    }

    // [prev's top G lanes, cur's lanes 0 .. width - G - 1]
    template <int G>
    static F shiftIn(F prev, F cur) {
        if constexpr (G == 1) {
            // One shuffle takes two lanes from each operand, so a one-lane shift needs two: t is
            // [prev3, prev3, cur0, cur0], and the next line picks [prev3, cur0, cur1, cur2].
            const F t = _mm_shuffle_ps(prev, cur, _MM_SHUFFLE(0, 0, 3, 3));
            return _mm_shuffle_ps(t, cur, _MM_SHUFFLE(2, 1, 2, 0));
        } else {
            static_assert(G == 2);
            return _mm_shuffle_ps(prev, cur, _MM_SHUFFLE(1, 0, 3, 2));
        }
    }
    // The frame's G samples repeated across the vector, so its top G lanes hold them in order.
    template <int G>
    static F broadcastFrame(const float* frame) {
        if constexpr (G == 1) {
            return _mm_set1_ps(*frame);
        } else {
            static_assert(G == 2);
            double pair;
            // Copies two floats as the bits of one double, so the pair is duplicated as a unit,
            // [a, b, a, b]. memcpy needs no 8-byte alignment of frame and breaks no aliasing rule.
            __builtin_memcpy(&pair, frame, sizeof pair);
            return _mm_castpd_ps(_mm_set1_pd(pair));
        }
    }
    static OutLanes outLanes(int offset) { return offset; }
    template <int G>
    static void storeOut(float* dst, F v, OutLanes offset) {
        if constexpr (G == 1) {
            // The shuffle pattern must be a compile-time constant, hence one case per lane. Each
            // moves its lane to lane 0, the one _mm_store_ss writes, so only a single float at dst
            // changes.
            switch (offset) {
                case 0:
                    _mm_store_ss(dst, v);
                    return;
                case 1:
                    _mm_store_ss(dst, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
                    return;
                case 2:
                    _mm_store_ss(dst, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2)));
                    return;
                default:
                    _mm_store_ss(dst, _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
                    return;
            }
        } else {
            static_assert(G == 2);
            if (offset == 0) {
                _mm_storel_pi(reinterpret_cast<__m64*>(dst), v);
            } else {
                _mm_storeh_pi(reinterpret_cast<__m64*>(dst), v);
            }
        }
    }

    static D dload(const double* p) { return _mm_load_pd(p); }
    static void dstore(double* p, D v) { _mm_store_pd(p, v); }
    static D dset1(double x) { return _mm_set1_pd(x); }
    static D dadd(D a, D b) { return _mm_add_pd(a, b); }
    static D dsub(D a, D b) { return _mm_sub_pd(a, b); }
    static D dmul(D a, D b) { return _mm_mul_pd(a, b); }
    static D dmax(D a, D b) { return _mm_max_pd(a, b); }
    static D dabs(D a) { return _mm_and_pd(a, _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL))); }
};

}  // namespace

// A const object at namespace scope has internal linkage by default; extern lets other translation
// units link to the table. constinit fills it at compile time, so it is usable during static
// initialisation.
extern const DspKernels sse2DspKernels;
constinit const DspKernels sse2DspKernels{
    .path = SimdPath::sse2,
    .laneWidth = Sse2Vectors::width,
    .maxPassChannels = 2,
    .cascadePass = &runCascadePass<Sse2Vectors>,
    .beatBands = &runBeatBands<Sse2Vectors>,
    .finishSteady = &FinishKernel<Sse2Vectors>::finishSteady,
    .softClip = &FinishKernel<Sse2Vectors>::softClip,
};

}  // namespace sorvane

#endif
