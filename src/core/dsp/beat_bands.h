// SPDX-License-Identifier: GPL-3.0-or-later
// The beat meter's band-pass sections as the kernels read them: coefficients, memories and the
// block's peak per band, padded with silent bands to a whole number of vectors.
#pragma once

namespace sorvane {

struct BeatBands {
    static constexpr int count = 10;
    static constexpr int padded = 16;

    alignas(64) double b0[padded] = {};
    alignas(64) double b2[padded] = {};
    alignas(64) double a1[padded] = {};
    alignas(64) double a2[padded] = {};
    alignas(64) double z1[padded] = {};
    alignas(64) double z2[padded] = {};
    alignas(64) double peak[padded] = {};
};

}  // namespace sorvane
