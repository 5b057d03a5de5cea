#include "core/dsp/section_cascade.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sorvane {

namespace {

#if !defined(__SSE2__)

void runOneByOne(float* samples, std::int64_t frameCount, std::int64_t channel, std::int64_t stride,
                 const std::unique_ptr<BiquadFilter>* filters, const BiquadFloatCoefficients* coefficients,
                 std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        filters[i]->processBlock(samples, frameCount, channel, stride, coefficients[i]);
    }
}

#else

// Sections sit side by side in vector lanes (section s in lane s % 4 of vector s / 4), and
// section s works on sample t - 2s at step t: it takes what section s - 1 produced two steps
// earlier. Every lane runs the same single-precision operations in the same order as the scalar
// block step, so the results are bit for bit those of running the sections one after another,
// while the sections' recurrences overlap instead of waiting for each other.
constexpr int lanes = 4;
constexpr int lag = 2;

inline __m128 select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// [previous lane 3, current lanes 0..2]
inline __m128 shiftIn(__m128 previous, __m128 current) {
    const __m128 t = _mm_shuffle_ps(previous, current, _MM_SHUFFLE(0, 0, 3, 3));
    return _mm_shuffle_ps(t, current, _MM_SHUFFLE(2, 1, 2, 0));
}

inline __m128 shiftInScalar(float x, __m128 current) {
    const __m128 shifted = _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(current), 4));
    return _mm_move_ss(shifted, _mm_set_ss(x));
}

inline float laneOf(__m128 v, int lane) {
    alignas(16) float out[lanes];
    _mm_store_ps(out, v);
    return out[lane];
}

template <int V>
struct SkewedCascade {
    __m128 b0[V], b1[V], b2[V], a1[V], a2[V];
    __m128 x1[V], x2[V], y1[V], y2[V];
    __m128 out1[V], out2[V];  // every lane's output of the last two steps
    int count = 0;

    void load(const std::unique_ptr<BiquadFilter>* filters, const BiquadFloatCoefficients* c, int sections,
              std::int64_t channel) {
        count = sections;
        alignas(16) float f[9][V * lanes];
        for (int s = 0; s < V * lanes; ++s) {
            const BiquadFloatCoefficients k = s < sections ? c[s] : BiquadFloatCoefficients();
            const BiquadFilter::ChannelState st =
                s < sections ? filters[s]->channelState(channel) : BiquadFilter::ChannelState{};
            f[0][s] = k.b0;
            f[1][s] = k.b1;
            f[2][s] = k.b2;
            f[3][s] = k.a1;
            f[4][s] = k.a2;
            f[5][s] = st.x1;
            f[6][s] = st.x2;
            f[7][s] = st.y1;
            f[8][s] = st.y2;
        }
        for (int v = 0; v < V; ++v) {
            b0[v] = _mm_load_ps(&f[0][v * lanes]);
            b1[v] = _mm_load_ps(&f[1][v * lanes]);
            b2[v] = _mm_load_ps(&f[2][v * lanes]);
            a1[v] = _mm_load_ps(&f[3][v * lanes]);
            a2[v] = _mm_load_ps(&f[4][v * lanes]);
            x1[v] = _mm_load_ps(&f[5][v * lanes]);
            x2[v] = _mm_load_ps(&f[6][v * lanes]);
            y1[v] = _mm_load_ps(&f[7][v * lanes]);
            y2[v] = _mm_load_ps(&f[8][v * lanes]);
            out1[v] = _mm_setzero_ps();
            out2[v] = _mm_setzero_ps();
        }
    }

    void store(const std::unique_ptr<BiquadFilter>* filters, std::int64_t channel) const {
        alignas(16) float f[4][V * lanes];
        for (int v = 0; v < V; ++v) {
            _mm_store_ps(&f[0][v * lanes], x1[v]);
            _mm_store_ps(&f[1][v * lanes], x2[v]);
            _mm_store_ps(&f[2][v * lanes], y1[v]);
            _mm_store_ps(&f[3][v * lanes], y2[v]);
        }
        for (int s = 0; s < count; ++s) {
            BiquadFilter::ChannelState st{f[0][s], f[1][s], f[2][s], f[3][s]};
            const bool finite =
                std::isfinite(st.x1) && std::isfinite(st.x2) && std::isfinite(st.y1) && std::isfinite(st.y2);
            filters[s]->setChannelState(channel, finite ? st : BiquadFilter::ChannelState{});
        }
    }

    // One step; returns the vector holding the last section's output.
    template <bool Masked>
    inline void step(float input, const __m128* masks) {
        for (int v = V - 1; v >= 0; --v) {
            const __m128 x = v == 0 ? shiftInScalar(input, out2[0]) : shiftIn(out2[v - 1], out2[v]);
            const __m128 p0 = _mm_mul_ps(b0[v], x);
            const __m128 p1 = _mm_mul_ps(b1[v], x1[v]);
            const __m128 p2 = _mm_mul_ps(b2[v], x2[v]);
            const __m128 p3 = _mm_mul_ps(a1[v], y1[v]);
            const __m128 p4 = _mm_mul_ps(a2[v], y2[v]);
            const __m128 y = _mm_sub_ps(_mm_sub_ps(_mm_add_ps(_mm_add_ps(p0, p1), p2), p3), p4);
            if constexpr (Masked) {
                const __m128 m = masks[v];
                x2[v] = select(m, x1[v], x2[v]);
                x1[v] = select(m, x, x1[v]);
                y2[v] = select(m, y1[v], y2[v]);
                y1[v] = select(m, y, y1[v]);
            } else {
                x2[v] = x1[v];
                x1[v] = x;
                y2[v] = y1[v];
                y1[v] = y;
            }
            out2[v] = out1[v];
            out1[v] = y;
        }
    }

    void masksFor(std::int64_t t, std::int64_t frameCount, __m128* masks) const {
        for (int v = 0; v < V; ++v) {
            alignas(16) std::int32_t m[lanes];
            for (int l = 0; l < lanes; ++l) {
                const std::int64_t index = t - std::int64_t(lag) * (v * lanes + l);
                m[l] = index >= 0 && index < frameCount ? -1 : 0;
            }
            masks[v] = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(m)));
        }
    }

    void run(float* samples, std::int64_t frameCount, std::int64_t channel, std::int64_t stride, float preamp) {
        const int last = count - 1;
        const std::int64_t lead = std::int64_t(lag) * last;
        const std::int64_t steps = frameCount + lead;
        float* in = samples + channel;
        const int outVector = last / lanes;
        const int outLane = last % lanes;
        __m128 masks[V];
        auto maskedStep = [&](std::int64_t t) {
            const float x = t < frameCount ? in[t * stride] * preamp : 0.0f;
            masksFor(t, frameCount, masks);
            step<true>(x, masks);
            const std::int64_t done = t - lead;
            if (done >= 0 && done < frameCount) in[done * stride] = laneOf(out1[outVector], outLane);
        };
        std::int64_t t = 0;
        for (; t < std::min(lead, steps); ++t) maskedStep(t);
        if (t < frameCount) {
            const float* read = in + t * stride;
            float* write = in + (t - lead) * stride;
            for (; t < frameCount; ++t, read += stride, write += stride) {
                step<false>(*read * preamp, masks);
                *write = laneOf(out1[outVector], outLane);
            }
        }
        for (; t < steps; ++t) maskedStep(t);
    }
};

template <int V>
void runSkewed(float* samples, std::int64_t frameCount, std::int64_t channel, std::int64_t stride, float preamp,
               const std::unique_ptr<BiquadFilter>* filters, const BiquadFloatCoefficients* coefficients, int count) {
    SkewedCascade<V> cascade;
    cascade.load(filters, coefficients, count, channel);
    cascade.run(samples, frameCount, channel, stride, preamp);
    cascade.store(filters, channel);
}

#endif

}  // namespace

void SectionCascade::run(float* samples, std::int64_t frameCount, std::int64_t channel, std::int64_t stride,
                         float preamp, const std::unique_ptr<BiquadFilter>* filters,
                         const BiquadFloatCoefficients* coefficients, std::size_t count) {
#if defined(__SSE2__)
    constexpr std::size_t maxPerPass = 3 * lanes;
    if (count == 0) {
        if (preamp != 1.0f) {
            for (std::int64_t k = 0; k < frameCount; ++k) samples[channel + k * stride] *= preamp;
        }
        return;
    }
    if (frameCount <= 0) {
        // Nothing to filter; the sections still drop any non-finite state, as the block step does.
        for (std::size_t i = 0; i < count; ++i) filters[i]->processBlock(samples, 0, channel, stride, coefficients[i]);
        return;
    }
    std::size_t done = 0;
    while (done < count) {
        const int n = static_cast<int>(std::min(maxPerPass, count - done));
        const float gain = done == 0 ? preamp : 1.0f;
        if (n <= 4) {
            runSkewed<1>(samples, frameCount, channel, stride, gain, filters + done, coefficients + done, n);
        } else if (n <= 8) {
            runSkewed<2>(samples, frameCount, channel, stride, gain, filters + done, coefficients + done, n);
        } else {
            runSkewed<3>(samples, frameCount, channel, stride, gain, filters + done, coefficients + done, n);
        }
        done += static_cast<std::size_t>(n);
    }
#else
    if (preamp != 1.0f) {
        for (std::int64_t k = 0; k < frameCount; ++k) samples[channel + k * stride] *= preamp;
    }
    runOneByOne(samples, frameCount, channel, stride, filters, coefficients, count);
#endif
}

}  // namespace sorvane
