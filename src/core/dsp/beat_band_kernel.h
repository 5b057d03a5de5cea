// SPDX-License-Identifier: GPL-3.0-or-later
// The beat meter's sections written once over an instruction set's vector operations L: all bands
// side by side in double-precision lanes, each band's arithmetic the scalar transposed-direct-form
// step. Included only by the per-instruction-set kernel files.
#pragma once

#include <cstdint>

#include "core/dsp/beat_bands.h"
#include "core/dsp/channel_slice.h"

namespace sorvane {

template <class L>
void runBeatBands(ConstChannelSlice channel, BeatBands& bands) {
    const float* const samples = channel.data;
    const std::int64_t frameCount = channel.frameCount;
    const std::int64_t stride = channel.stride;
    using D = typename L::D;
    constexpr int W = L::doubleWidth;
    constexpr int V = (BeatBands::count + W - 1) / W;
    D b0[V], b2[V], a1[V], a2[V], z1[V], z2[V], peak[V];
#pragma GCC unroll 8
    for (int v = 0; v < V; ++v) {
        b0[v] = L::dload(bands.b0 + v * W);
        b2[v] = L::dload(bands.b2 + v * W);
        a1[v] = L::dload(bands.a1 + v * W);
        a2[v] = L::dload(bands.a2 + v * W);
        z1[v] = L::dload(bands.z1 + v * W);
        z2[v] = L::dload(bands.z2 + v * W);
        peak[v] = L::dload(bands.peak + v * W);
    }
    for (std::int64_t k = 0; k < frameCount; ++k) {
        const D x = L::dset1(static_cast<double>(samples[k * stride]));
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) {
            const D y = L::dadd(L::dmul(b0[v], x), z1[v]);
            z1[v] = L::dsub(z2[v], L::dmul(a1[v], y));
            z2[v] = L::dsub(L::dmul(b2[v], x), L::dmul(a2[v], y));
            peak[v] = L::dmax(L::dabs(y), peak[v]);  // a magnitude that is not a number never wins
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < V; ++v) {
        L::dstore(bands.z1 + v * W, z1[v]);
        L::dstore(bands.z2 + v * W, z2[v]);
        L::dstore(bands.peak + v * W, peak[v]);
    }
}

}  // namespace sorvane
