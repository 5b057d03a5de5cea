// SPDX-License-Identifier: GPL-3.0-or-later
// The render kernels built for AVX-512 (F, VL, DQ, BW); only ever called on a CPU that has them.
// No fused multiply-add: the products are rounded on their own, as in the portable arithmetic.
#if defined(__x86_64__)

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined vector, which its
// uninitialised-use warnings mistake for a fault.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>

#include "core/dsp/beat_band_kernel.h"
#include "core/dsp/cascade_pass_kernel.h"
#include "core/dsp/dsp_kernels.h"
#include "core/dsp/finish_kernel.h"

namespace sorvane {

namespace {

// Supplies the shared kernel templates with 512-bit operations, sixteen floats or eight doubles at
// a time. It is a stateless set of static wrappers passed as a template argument, and the table at
// the end exposes the instantiated kernels. Comparisons produce a 16-bit mask with one bit per
// lane instead of a vector, which select and all then read. Frame helpers spread a group of up to
// eight channel samples across the lanes and later store one group back.
struct Avx512Vectors {
    using F = __m512;
    using M = __mmask16;
    using I = __m512i;
    using D = __m512d;
    using OutLanes = __m512i;
    static constexpr int width = 16;
    static constexpr int doubleWidth = 8;

    // Needs a 64-byte aligned pointer, as do store, loadInt, dload and dstore; loadu and storeu do
    // not.
    static F load(const float* p) { return _mm512_load_ps(p); }
    static F loadu(const float* p) { return _mm512_loadu_ps(p); }
    static void store(float* p, F v) { _mm512_store_ps(p, v); }
    static void storeu(float* p, F v) { _mm512_storeu_ps(p, v); }
    static F zero() { return _mm512_setzero_ps(); }
    static F set1(float x) { return _mm512_set1_ps(x); }
    static F add(F a, F b) { return _mm512_add_ps(a, b); }
    static F sub(F a, F b) { return _mm512_sub_ps(a, b); }
    static F mul(F a, F b) { return _mm512_mul_ps(a, b); }
    static F div(F a, F b) { return _mm512_div_ps(a, b); }
    // Returns b when either lane is NaN, so swapping the operands changes what a NaN does to a
    // running maximum.
    static F max(F a, F b) { return _mm512_max_ps(a, b); }
    static F abs(F a) { return _mm512_abs_ps(a); }
    // An exclusive-or with -0.0 flips just the sign bit, zeros and NaNs included.
    static F neg(F a) { return _mm512_xor_ps(a, _mm512_set1_ps(-0.0f)); }
    // These ordered predicates leave the lane's bit clear when either operand is NaN.
    static M le(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
    static M lt(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
    static M gt(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_GT_OQ); }
    static M ge(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_GE_OQ); }
    // All sixteen lanes must be set; a change of width has to change this constant too.
    static bool all(M m) { return m == 0xffff; }
    // The blend takes its last operand where a bit is set, hence b before a.
    static F select(M m, F a, F b) { return _mm512_mask_blend_ps(m, b, a); }
    // Halves the vector four times, 16 to 8 to 4 to 2 to 1, keeping the larger of each pair, so
    // lane 0 ends with the overall maximum.
    static float hmax(F v) {
        __m256 q = _mm256_max_ps(_mm512_castps512_ps256(v), _mm512_extractf32x8_ps(v, 1));
        __m128 h = _mm_max_ps(_mm256_castps256_ps128(q), _mm256_extractf128_ps(q, 1));
        h = _mm_max_ps(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(1, 0, 3, 2)));
        h = _mm_max_ps(h, _mm_shuffle_ps(h, h, _MM_SHUFFLE(2, 3, 0, 1)));
        return _mm_cvtss_f32(h);
    }

    static I loadInt(const std::int32_t* p) { return _mm512_load_si512(p); }
    static I setInt(std::int32_t x) { return _mm512_set1_epi32(x); }
    // Any nonzero lane sets its bit, so the lanes can hold 1 or -1 alike.
    static M maskOf(I lanes) { return _mm512_test_epi32_mask(lanes, lanes); }
    // Lanes whose step count since their start lies in [0, frameCount).
    static I windowLimit(std::int32_t frameCount) { return _mm512_set1_epi32(frameCount); }
    // The subtraction wraps, and the unsigned comparison covers both ends of the window at once.
    // With now 4 and start 6 the difference is 0xFFFFFFFE, not below a limit of 64, so the lane is
    // off; at now 6 it is 0 and on, and at now 70 it is 64 and off again.
    static M window(I now, I start, I limit) { return _mm512_cmplt_epu32_mask(_mm512_sub_epi32(now, start), limit); }

    // [prev's top G lanes, cur's lanes 0 .. width - G - 1]
    template <int G>
    static F shiftIn(F prev, F cur) {
        // Joins cur above prev and shifts the pair down by 16 - G lanes. For G = 2 that is 14,
        // leaving prev14, prev15, cur0 .. cur13.
        return _mm512_castsi512_ps(_mm512_alignr_epi32(_mm512_castps_si512(cur), _mm512_castps_si512(prev), 16 - G));
    }
    // The frame's G samples repeated across the vector, so its top G lanes hold them in order.
    template <int G>
    static F broadcastFrame(const float* frame) {
        if constexpr (G == 1) {
            return _mm512_set1_ps(*frame);
        } else if constexpr (G == 2) {
            double pair;
            // Moves both floats as raw bytes, so no alignment beyond that of a float is needed and
            // nothing past the frame is read.
            __builtin_memcpy(&pair, frame, sizeof pair);
            return _mm512_castpd_ps(_mm512_set1_pd(pair));
        } else if constexpr (G == 4) {
            return _mm512_broadcast_f32x4(_mm_loadu_ps(frame));
        } else {
            static_assert(G == 8);
            return _mm512_broadcast_f32x8(_mm256_loadu_ps(frame));
        }
    }
    // Entry j holds offset + j, and the permute keeps the low four bits. Offset 12 selects lanes
    // 12 to 15 first and then wraps to lane 0.
    static OutLanes outLanes(int offset) {
        return _mm512_add_epi32(_mm512_set1_epi32(offset),
                                _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    }
    // Only the lowest G lanes of the permuted vector reach memory, so samples beyond the group
    // stay as they were. With offset 8 and G = 8, the upper half of v is written.
    template <int G>
    static void storeOut(float* dst, F v, OutLanes lanes) {
        const __m512 moved = _mm512_permutexvar_ps(lanes, v);
        if constexpr (G == 1) {
            _mm_store_ss(dst, _mm512_castps512_ps128(moved));
        } else if constexpr (G == 2) {
            _mm_storel_pi(reinterpret_cast<__m64*>(dst), _mm512_castps512_ps128(moved));
        } else if constexpr (G == 4) {
            _mm_storeu_ps(dst, _mm512_castps512_ps128(moved));
        } else {
            static_assert(G == 8);
            _mm256_storeu_ps(dst, _mm512_castps512_ps256(moved));
        }
    }

    static D dload(const double* p) { return _mm512_load_pd(p); }
    static void dstore(double* p, D v) { _mm512_store_pd(p, v); }
    static D dset1(double x) { return _mm512_set1_pd(x); }
    static D dadd(D a, D b) { return _mm512_add_pd(a, b); }
    static D dsub(D a, D b) { return _mm512_sub_pd(a, b); }
    static D dmul(D a, D b) { return _mm512_mul_pd(a, b); }
    static D dmax(D a, D b) { return _mm512_max_pd(a, b); }
    static D dabs(D a) { return _mm512_abs_pd(a); }
};

}  // namespace

extern const DspKernels avx512DspKernels;
// Filled at compile time, so building the table executes no AVX-512 instruction on a CPU without
// it. Eight channels per pass is the widest group the G branches above handle; a larger value
// would stop at their static_assert.
constinit const DspKernels avx512DspKernels{
    .path = SimdPath::avx512,
    .laneWidth = Avx512Vectors::width,
    .maxPassChannels = 8,
    .cascadePass = &runCascadePass<Avx512Vectors>,
    .beatBands = &runBeatBands<Avx512Vectors>,
    .finishSteady = &FinishKernel<Avx512Vectors>::finishSteady,
    .softClip = &FinishKernel<Avx512Vectors>::softClip,
};

}  // namespace sorvane

#endif
