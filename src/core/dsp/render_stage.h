// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol every equaliser stage of a route's chain follows, as a concept: the chain prepares,
// feeds, bypasses and resets its stages only through these members, so a type that satisfies it can
// join the chain's stage list (RenderStages) and takes part in every step of a block.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/dsp/cascade_stage.h"
#include "core/dsp/channel_slice.h"
#include "core/dsp/render_block_bank.h"

namespace sorvane {

// Control side (main thread, or the thread that starts the engine before the callbacks run):
//   isBypassed, sampleRate — the stage's switch and the rate it is designed for;
//   setOnChange            — called after every change that moves the chain's worst-case gain;
//   rebuild                — redesigns for a new sample rate; the only member that may allocate.
// Render side (the audio thread; no allocation, no lock, no logging, no exception), per block:
//   beginRenderBlock       — once, first: the stage's bank for this block and whether it is bypassed;
//   renderStage            — the sections the block runs, as one stage of the chain's cascade (empty
//                            when the block's bank says bypassed);
//   processBlock           — the same sections over one channel on their own;
//   resetChannelState      — clears one channel's filter memories (its settings stay);
//   endRenderBlock         — once, last: the bank may be retired from then on.
template <class Stage>
concept RenderStage = requires(Stage& stage, const Stage& constStage, RenderBlockBank<typename Stage::Bank> held,
                               ChannelSlice channel, std::int64_t index, double sampleRate,
                               std::function<void()> onChange) {
    typename Stage::Bank;
    { constStage.isBypassed() } -> std::same_as<bool>;
    { constStage.sampleRate() } -> std::same_as<double>;
    stage.setOnChange(std::move(onChange));
    stage.rebuild(sampleRate);
    { stage.beginRenderBlock() } -> std::same_as<RenderBlockBank<typename Stage::Bank>>;
    { constStage.renderStage(held) } -> std::same_as<CascadeStage>;
    stage.processBlock(channel, held);
    stage.resetChannelState(index);
    stage.endRenderBlock();
};

}  // namespace sorvane
