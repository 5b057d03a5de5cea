// SPDX-License-Identifier: GPL-3.0-or-later
// A non-owning view of an interleaved block of audio: frameCount frames of channelCount samples
// each, frame after frame. Trivially copyable and free of allocation, so it crosses the real-time
// threads by value; the writable form converts to the read-only one that meters and taps take.
//
// Every stage that renders such blocks follows one protocol:
//   prepare  — off the real-time thread: takes the sample rate and channel layout, designs and
//              allocates whatever the block work needs. Nothing else allocates.
//   process  — on the real-time thread, once per block, in place: no allocation, no lock, no
//              logging, no exception. The block's channel count is the one the stage was prepared
//              for; a per-channel stage takes one channel of it (InterleavedBlock::channel).
//   reset    — clears the signal state (filter memories, followers) and keeps the settings.
// Members the design fixes by name play these roles under those names: the equalisers and the
// route chain prepare in `rebuild`, the block steps keep `processBlock` and `processInterleaved`,
// the equalisers reset one channel in `resetChannelState` (TenBandEQ::reset flattens the bands
// instead), the biquad resets in `reset` and `resetChannel`. The equalisers' part of it is the
// concept RenderStage (render_stage.h), which the route chain requires of each of its stages.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/dsp/channel_slice.h"

namespace sorvane {

template <class Sample>
struct BasicInterleavedBlock {
    Sample* data = nullptr;
    std::int64_t frameCount = 0;
    std::int64_t channelCount = 1;

    constexpr std::int64_t sampleCount() const { return frameCount * channelCount; }
    constexpr Sample* frame(std::int64_t k) const { return BasicChannelSlice<Sample>::offset(data, k * channelCount); }
    // Channel c across every frame of the block.
    constexpr BasicChannelSlice<Sample> channel(std::int64_t c) const {
        return {BasicChannelSlice<Sample>::offset(data, c), frameCount, channelCount, c};
    }
    // The count frames from frame firstFrame on.
    constexpr BasicInterleavedBlock slice(std::int64_t firstFrame, std::int64_t count) const {
        return {frame(firstFrame), count, channelCount};
    }
    // A writable block reads as a read-only one.
    constexpr operator BasicInterleavedBlock<const Sample>() const requires(!std::is_const_v<Sample>) {
        return {data, frameCount, channelCount};
    }
};

using InterleavedBlock = BasicInterleavedBlock<float>;
using ConstInterleavedBlock = BasicInterleavedBlock<const float>;

static_assert(std::is_trivially_copyable_v<InterleavedBlock> && std::is_trivially_copyable_v<ConstInterleavedBlock>);

}  // namespace sorvane
