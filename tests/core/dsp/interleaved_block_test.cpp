// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/interleaved_block.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace sorvane {
namespace {

// Three channels of four frames; each sample holds 10 × frame + channel.
constexpr std::array<float, 12> threeByFour = {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32};

constexpr float sampleAt(ConstInterleavedBlock block, std::int64_t channel, std::int64_t frame) {
    return block.channel(channel)[frame];
}

// The views address the same samples as the index arithmetic they replace, at compile time too.
static_assert(sampleAt({threeByFour.data(), 4, 3}, 2, 3) == 32.0f);
static_assert(ConstInterleavedBlock{threeByFour.data(), 4, 3}.slice(1, 2).channel(1)[1] == 21.0f);
static_assert(ConstInterleavedBlock{threeByFour.data(), 4, 3}.channel(0).neighbour(2).slice(2, 1)[0] == 22.0f);

TEST(InterleavedBlockTest, ChannelsAndSlicesWalkTheInterleavedLayout) {
    std::array<float, 12> samples = threeByFour;
    const InterleavedBlock block{samples.data(), 4, 3};
    EXPECT_EQ(block.sampleCount(), 12);
    for (std::int64_t c = 0; c < 3; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        const ChannelSlice channel = block.channel(c);
        EXPECT_EQ(channel.index, c);
        EXPECT_EQ(channel.frameCount, 4);
        EXPECT_EQ(channel.stride, 3);
        for (std::int64_t k = 0; k < 4; ++k) EXPECT_EQ(channel[k], float(10 * k + c)) << "frame " << k;
    }
    const InterleavedBlock tail = block.slice(2, 2);
    EXPECT_EQ(tail.frame(0), samples.data() + 6);
    EXPECT_EQ(tail.channel(1).slice(1, 1)[0], 31.0f);
    EXPECT_EQ(block.channel(0).neighbour(2).index, 2);

    block.channel(1)[3] = -1.0f;  // writes land in the block
    EXPECT_EQ(samples[10], -1.0f);
    const ConstInterleavedBlock readOnly = block;
    EXPECT_EQ(readOnly.channel(1)[3], -1.0f);
}

// An empty block may have no storage at all; taking its channels and slices must not offset the
// null pointer.
TEST(InterleavedBlockTest, AnEmptyBlockWithoutStorageStaysNull) {
    const InterleavedBlock empty{nullptr, 0, 6};
    EXPECT_EQ(empty.channel(5).data, nullptr);
    EXPECT_EQ(empty.channel(5).neighbour(1).data, nullptr);
    EXPECT_EQ(empty.slice(0, 0).frame(0), nullptr);
    EXPECT_EQ(empty.channel(3).slice(0, 0).data, nullptr);
}

}  // namespace
}  // namespace sorvane
