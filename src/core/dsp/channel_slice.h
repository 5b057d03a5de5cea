// SPDX-License-Identifier: GPL-3.0-or-later
// A non-owning view of one channel of an interleaved block: the channel's first sample, how many
// frames it spans, how many samples apart its frames lie and which channel of the block it is (the
// index per-channel state is kept under). Trivially copyable; real-time safe.
#pragma once

#include <cstdint>
#include <type_traits>

namespace sorvane {

template <class Sample>
struct BasicChannelSlice {
    Sample* data = nullptr;
    std::int64_t frameCount = 0;
    std::int64_t stride = 1;
    std::int64_t index = 0;

    // The slice's sample of frame k.
    constexpr Sample& operator[](std::int64_t k) const { return data[k * stride]; }
    // The count frames from frame firstFrame on.
    constexpr BasicChannelSlice slice(std::int64_t firstFrame, std::int64_t count) const {
        return {offset(data, firstFrame * stride), count, stride, index};
    }
    // The channel n places further on in the same interleaved block.
    constexpr BasicChannelSlice neighbour(std::int64_t n) const {
        return {offset(data, n), frameCount, stride, index + n};
    }
    // A writable slice reads as a read-only one.
    constexpr operator BasicChannelSlice<const Sample>() const requires(!std::is_const_v<Sample>) {
        return {data, frameCount, stride, index};
    }

    // p moved on by n samples; an empty view's null pointer stays null.
    static constexpr Sample* offset(Sample* p, std::int64_t n) { return p == nullptr ? p : p + n; }
};

using ChannelSlice = BasicChannelSlice<float>;
using ConstChannelSlice = BasicChannelSlice<const float>;

static_assert(std::is_trivially_copyable_v<ChannelSlice> && std::is_trivially_copyable_v<ConstChannelSlice>);

}  // namespace sorvane
