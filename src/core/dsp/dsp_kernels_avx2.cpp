// SPDX-License-Identifier: GPL-3.0-or-later
// The render kernels built for AVX2; only ever called on a CPU that has it. No fused multiply-add:
// the products are rounded on their own, as in the portable arithmetic.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "core/dsp/beat_band_kernel.h"
#include "core/dsp/cascade_pass_kernel.h"
#include "core/dsp/dsp_kernels.h"
#include "core/dsp/finish_kernel.h"

namespace sorvane {

namespace {

// Wraps 256-bit intrinsics under the names the shared kernel templates call, so one template
// source serves several vector widths. The struct is stateless and is handed to the cascade,
// beat-band and finish kernels as a template argument; the table at the end publishes the
// resulting functions. Floats run eight to a vector and doubles four. Comparisons yield full-width
// lane masks that select and all consume, and the frame helpers move groups of G channel samples
// into and out of the lanes.
struct Avx2Vectors {
    using F = __m256;
    using M = __m256;
    using I = __m256i;
    using D = __m256d;
    using OutLanes = __m256i;
    static constexpr int width = 8;
    static constexpr int doubleWidth = 4;
    static constexpr std::int32_t signBit = std::int32_t(0x80000000u);

    // The pointer must be 32-byte aligned, as for store, loadInt, dload and dstore; loadu and
    // storeu take any float address.
    static F load(const float* p) { return _mm256_load_ps(p); }
    static F loadu(const float* p) { return _mm256_loadu_ps(p); }
    static void store(float* p, F v) { _mm256_store_ps(p, v); }
    static void storeu(float* p, F v) { _mm256_storeu_ps(p, v); }
    static F zero() { return _mm256_setzero_ps(); }
    static F set1(float x) { return _mm256_set1_ps(x); }
    static F add(F a, F b) { return _mm256_add_ps(a, b); }
    static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F div(F a, F b) { return _mm256_div_ps(a, b); }
    // Operand order matters: when either lane is NaN, the result is b. A running maximum passed as
    // b therefore survives a NaN in a.
    static F max(F a, F b) { return _mm256_max_ps(a, b); }
    static F abs(F a) { return _mm256_and_ps(a, _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff))); }
    // Flips the sign bit alone, so 0 becomes -0, which subtracting from zero would not give.
    static F neg(F a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
    // The ordered, quiet predicates are false for NaN in either operand, matching the scalar
    // operators.
    static M le(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
    static M lt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
    static M gt(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
    static M ge(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
    static bool all(M m) { return _mm256_movemask_ps(m) == 0xff; }
    // Takes a where the mask is set and b elsewhere; the intrinsic expects them the other way
    // round. It looks only at each mask lane's top bit.
    static F select(M m, F a, F b) { return _mm256_blendv_ps(b, a, m); }
    // Folds eight lanes to four, two and one. [1 5 2 0 | 3 4 7 6] becomes [3 5 7 6], then [7 6 7
    // 6], and lane 0 ends as 7.
    static float hmax(F v) {
        __m128 h = _mm_max_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
        h = _mm_max_ps(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(1, 0, 3, 2)));
        h = _mm_max_ps(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtss_f32(h);
    }

    static I loadInt(const std::int32_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
    static I setInt(std::int32_t x) { return _mm256_set1_epi32(x); }
    static M maskOf(I lanes) { return _mm256_castsi256_ps(lanes); }
    // Lanes whose step count since their start lies in [0, frameCount): one unsigned comparison,
    // done as a signed one with both sides moved by the sign bit.
    static I windowLimit(std::int32_t frameCount) { return _mm256_set1_epi32(frameCount ^ signBit); }
    // With a limit of 64 frames, now 12 and start 12 give 0, which is inside. Now 10 gives -2,
    // which as an unsigned count is huge and so falls outside, covering lanes that have not
    // started yet.
    static M window(I now, I start, I limit) {
        const I since = _mm256_xor_si256(_mm256_sub_epi32(now, start), _mm256_set1_epi32(signBit));
        return _mm256_castsi256_ps(_mm256_cmpgt_epi32(limit, since));
    }

    // [prev's top G lanes, cur's lanes 0 .. width - G - 1]
    template <int G>
    static F shiftIn(F prev, F cur) {
        if constexpr (G == 4) {
            // Selector 0x21 puts prev's upper half low and cur's lower half high.
            return _mm256_permute2f128_ps(prev, cur, 0x21);
        } else {
            // Rotates both vectors up by G lanes, then takes the lowest G from prev. For G = 1 the
            // indices are 7, 0, 1 .. 6, giving [prev7, cur0 .. cur6].
            const I rotate = _mm256_setr_epi32(-G & 7, (1 - G) & 7, (2 - G) & 7, (3 - G) & 7, (4 - G) & 7, (5 - G) & 7,
                                               (6 - G) & 7, (7 - G) & 7);
            return _mm256_blend_ps(_mm256_permutevar8x32_ps(cur, rotate), _mm256_permutevar8x32_ps(prev, rotate),
                                   (1 << G) - 1);
        }
    }
    // The frame's G samples repeated across the vector, so its top G lanes hold them in order.
    template <int G>
    static F broadcastFrame(const float* frame) {
        if constexpr (G == 1) {
            return _mm256_set1_ps(*frame);
        } else if constexpr (G == 2) {
            double pair;
            // Copies the two floats as one 8-byte pattern, which reads no further than the frame
            // and avoids an aliasing cast.
            __builtin_memcpy(&pair, frame, sizeof pair);
            return _mm256_castpd_ps(_mm256_set1_pd(pair));
        } else {
            static_assert(G == 4);
            const __m128 quad = _mm_loadu_ps(frame);
            return _mm256_set_m128(quad, quad);
        }
    }
    // Lane numbers offset, offset + 1 and so on; the permute uses their low three bits, so those
    // past 7 wrap to the front.
    static OutLanes outLanes(int offset) {
        return _mm256_add_epi32(_mm256_set1_epi32(offset), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    // Brings the chosen lanes to the bottom and writes exactly G floats, leaving the samples after
    // them alone. With offset 6 and G = 2, lanes 6 and 7 land in dst[0] and dst[1].
    template <int G>
    static void storeOut(float* dst, F v, OutLanes lanes) {
        const __m128 low = _mm256_castps256_ps128(_mm256_permutevar8x32_ps(v, lanes));
        if constexpr (G == 1) {
            _mm_store_ss(dst, low);
        } else if constexpr (G == 2) {
            _mm_storel_pi(reinterpret_cast<__m64*>(dst), low);
        } else {
            static_assert(G == 4);
            _mm_storeu_ps(dst, low);
        }
    }

    static D dload(const double* p) { return _mm256_load_pd(p); }
    static void dstore(double* p, D v) { _mm256_store_pd(p, v); }
    static D dset1(double x) { return _mm256_set1_pd(x); }
    static D dadd(D a, D b) { return _mm256_add_pd(a, b); }
    static D dsub(D a, D b) { return _mm256_sub_pd(a, b); }
    static D dmul(D a, D b) { return _mm256_mul_pd(a, b); }
    static D dmax(D a, D b) { return _mm256_max_pd(a, b); }
    static D dabs(D a) { return _mm256_and_pd(a, _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL))); }
};

}  // namespace

// A const object at namespace scope has internal linkage by default; this declaration makes the
// table visible to dsp_kernels.cpp.
extern const DspKernels avx2DspKernels;
// Constant initialisation means no code from this file runs at start-up to fill the table. The
// four-channel limit matches the largest G that broadcastFrame and storeOut accept, so raising it
// needs new branches there.
constinit const DspKernels avx2DspKernels{
    .path = SimdPath::avx2,
    .laneWidth = Avx2Vectors::width,
    .maxPassChannels = 4,
    .cascadePass = &runCascadePass<Avx2Vectors>,
    .beatBands = &runBeatBands<Avx2Vectors>,
    .finishSteady = &FinishKernel<Avx2Vectors>::finishSteady,
    .softClip = &FinishKernel<Avx2Vectors>::softClip,
};

}  // namespace sorvane

#endif
