// SPDX-License-Identifier: GPL-3.0-or-later
// One pass of the section cascade as the vector kernels see it: every section of every channel of
// the pass in its own lane, section-major and channel-minor (lane = section × channels + channel).
#pragma once

#include <cstdint>

namespace sorvane {

struct CascadeLanes {
    static constexpr int capacity = 128;  // eight vectors of sixteen floats
    // Section s works on frame t - lag × s at step t: it takes what section s - 1 made lag steps
    // earlier, so the sections' recurrences overlap instead of waiting for each other.
    static constexpr int lag = 2;
    static constexpr std::int32_t neverStarts = 1 << 30;

    alignas(64) float b0[capacity];
    alignas(64) float b1[capacity];
    alignas(64) float b2[capacity];
    alignas(64) float a1[capacity];
    alignas(64) float a2[capacity];
    alignas(64) float gain[capacity];  // what the lane's input is multiplied by before the section
    // All ones where gain is not exactly 1. Elsewhere the input passes untouched, as the scalar
    // preamp of exactly 1 is skipped: x × 1 would flush a denormal x to zero.
    alignas(64) std::int32_t gained[capacity];
    alignas(64) float x1[capacity];
    alignas(64) float x2[capacity];
    alignas(64) float y1[capacity];
    alignas(64) float y2[capacity];
    alignas(64) std::int32_t start[capacity];  // the step of the lane's first frame
    int sections = 0;
    int channels = 0;  // 1, 2, 4 or 8, adjacent in the block
};

}  // namespace sorvane
