// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a route chain's block may take the passthrough path: one function that both the chain and
// its tests ask, so no stage and no level can be left out of the decision.
#pragma once

#include <tuple>

#include "core/dsp/render_block_bank.h"

namespace sorvane {

// The levels a block reads at its start that passthrough needs at exactly 1.
struct BlockLevels {
    float gain = 1.0f;            // the route gain
    float muteTarget = 1.0f;      // 0 while muted
    float muteGain = 1.0f;        // where the mute ramp stands
    float headroomGain = 1.0f;    // where the headroom governor's gain stands
    float headroomTarget = 1.0f;  // where it is heading
};

// Passthrough changes nothing but the output scale: every stage of the block is bypassed (each of
// `held`, the banks a RenderStages list handed out) and no level moves the signal.
template <class... Banks>
bool takesPassthrough(const std::tuple<RenderBlockBank<Banks>...>& held, const BlockLevels& levels) {
    const bool everyStageBypassed = std::apply([](const auto&... bank) { return (bank.bypassed && ...); }, held);
    return everyStageBypassed && levels.gain == 1.0f && levels.muteTarget == 1.0f && levels.muteGain == 1.0f &&
           levels.headroomGain == 1.0f && levels.headroomTarget == 1.0f;
}

}  // namespace sorvane
