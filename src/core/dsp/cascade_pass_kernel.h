// SPDX-License-Identifier: GPL-3.0-or-later
// The cascade pass written once over an instruction set's vector operations L: V vectors of lanes,
// G adjacent channels per pass. Each lane runs the scalar block step's operations in the same order,
// so every sample and every memory is bit for bit what one section after another gives.
// Included only by the per-instruction-set kernel files, each with its own L.
#pragma once

#include <cstdint>

#include "core/dsp/cascade_lanes.h"
#include "core/dsp/channel_slice.h"

namespace sorvane {

template <class L, int V, int G>
class CascadePassKernel {
public:
    static_assert(G < L::width && L::width % G == 0 && V * L::width <= CascadeLanes::capacity);

    static void run(CascadeLanes& lanes, ChannelSlice first) {
        CascadePassKernel kernel(lanes);
        kernel.process(lanes, first);
        kernel.save(lanes);
    }

private:
    using F = typename L::F;
    using I = typename L::I;
    using M = typename L::M;
    static constexpr int W = L::width;

    explicit CascadePassKernel(const CascadeLanes& lanes) {
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) {
            const int at = v * W;
            b0[v] = L::load(lanes.b0 + at);
            b1[v] = L::load(lanes.b1 + at);
            b2[v] = L::load(lanes.b2 + at);
            a1[v] = L::load(lanes.a1 + at);
            a2[v] = L::load(lanes.a2 + at);
            gain[v] = L::load(lanes.gain + at);
            gained[v] = L::maskOf(L::loadInt(lanes.gained + at));
            x1[v] = L::load(lanes.x1 + at);
            x2[v] = L::load(lanes.x2 + at);
            y1[v] = L::load(lanes.y1 + at);
            y2[v] = L::load(lanes.y2 + at);
            out1[v] = L::zero();
            out2[v] = L::zero();
        }
    }

    void save(CascadeLanes& lanes) const {
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) {
            const int at = v * W;
            L::store(lanes.x1 + at, x1[v]);
            L::store(lanes.x2 + at, x2[v]);
            L::store(lanes.y1 + at, y1[v]);
            L::store(lanes.y2 + at, y2[v]);
        }
    }

    // One step of every lane. input holds the frame's G samples in its top G lanes.
    template <bool Masked>
    inline __attribute__((always_inline)) void step(F input, const M* masks) {
#pragma GCC unroll 8
        for (int v = V - 1; v >= 0; --v) {
            const F from = L::template shiftIn<G>(v == 0 ? input : out2[v > 0 ? v - 1 : 0], out2[v]);
            F scaled = L::mul(from, gain[v]);
            // Hidden from the optimiser, which would otherwise turn the choice below into a
            // multiplication by a chosen 1 and so flush a denormal input.
            __asm__("" : "+v"(scaled));
            const F x = L::select(gained[v], scaled, from);
            const F p0 = L::mul(b0[v], x);
            const F p1 = L::mul(b1[v], x1[v]);
            const F p2 = L::mul(b2[v], x2[v]);
            const F p3 = L::mul(a1[v], y1[v]);
            const F p4 = L::mul(a2[v], y2[v]);
            const F y = L::sub(L::sub(L::add(L::add(p0, p1), p2), p3), p4);
            if constexpr (Masked) {
                const M m = masks[v];
                x2[v] = L::select(m, x1[v], x2[v]);
                x1[v] = L::select(m, x, x1[v]);
                y2[v] = L::select(m, y1[v], y2[v]);
                y1[v] = L::select(m, y, y1[v]);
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

    void process(const CascadeLanes& lanes, ChannelSlice first) {
        float* const samples = first.data;
        const std::int64_t frameCount = first.frameCount;
        const std::int64_t stride = first.stride;
        const std::int64_t lead = std::int64_t(CascadeLanes::lag) * (lanes.sections - 1);
        const std::int64_t steps = frameCount + lead;
        // The last section's lanes always sit in the last vector, at a multiple of G.
        const auto out = L::outLanes(G * (lanes.sections - 1) - W * (V - 1));
        const I limit = L::windowLimit(static_cast<std::int32_t>(frameCount));
        I starts[V];
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) starts[v] = L::loadInt(lanes.start + v * W);

        auto maskedStep = [&](std::int64_t t) {
            const F input = t < frameCount ? L::template broadcastFrame<G>(samples + t * stride) : L::zero();
            M masks[V];
            const I now = L::setInt(static_cast<std::int32_t>(t));
#pragma GCC unroll 8
            for (int v = 0; v < V; ++v) masks[v] = L::window(now, starts[v], limit);
            step<true>(input, masks);
            const std::int64_t done = t - lead;
            if (done >= 0 && done < frameCount) L::template storeOut<G>(samples + done * stride, out1[V - 1], out);
        };
        std::int64_t t = 0;
        for (; t < lead && t < steps; ++t) maskedStep(t);
        if (t < frameCount) {
            const float* read = samples + t * stride;
            float* write = samples + (t - lead) * stride;
            for (; t < frameCount; ++t, read += stride, write += stride) {
                step<false>(L::template broadcastFrame<G>(read), nullptr);
                L::template storeOut<G>(write, out1[V - 1], out);
            }
        }
        for (; t < steps; ++t) maskedStep(t);
    }

    F b0[V], b1[V], b2[V], a1[V], a2[V], gain[V];
    M gained[V];
    F x1[V], x2[V], y1[V], y2[V];
    F out1[V], out2[V];  // every lane's output of the last two steps
};

// The pass for lanes.channels channels in as few vectors as hold every lane.
template <class L, int V = 1>
void runCascadePass(CascadeLanes& lanes, ChannelSlice first) {
    constexpr int maxVectors = CascadeLanes::capacity / L::width < 8 ? CascadeLanes::capacity / L::width : 8;
    if constexpr (V < maxVectors) {
        if (lanes.sections * lanes.channels > V * L::width) {
            runCascadePass<L, V + 1>(lanes, first);
            return;
        }
    }
    switch (lanes.channels) {
        case 1:
            CascadePassKernel<L, V, 1>::run(lanes, first);
            return;
        case 2:
            CascadePassKernel<L, V, 2>::run(lanes, first);
            return;
        case 4:
            if constexpr (L::width > 4) CascadePassKernel<L, V, 4>::run(lanes, first);
            return;
        case 8:
            if constexpr (L::width > 8) CascadePassKernel<L, V, 8>::run(lanes, first);
            return;
        default:
            return;
    }
}

}  // namespace sorvane
