// SPDX-License-Identifier: GPL-3.0-or-later
// What the final stage of a block needs and what it reports: the steady gains it applies, the
// largest magnitude before the soft clip, and whether the soft clip bent any sample.
#pragma once

namespace sorvane {

struct FinishState {
    float scale = 1.0f;
    float headroom = 1.0f;
    float mute = 1.0f;
    float preClipPeak = 0.0f;
    bool clipped = false;
};

}  // namespace sorvane
