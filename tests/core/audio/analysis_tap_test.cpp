// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/analysis_tap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace sorvane {
namespace {

// Tests a tap that takes interleaved blocks from a writer, folds them to mono and queues them for
// a reader, while keeping a separate running count of the frames it has observed. A new tap is
// disabled, so each case that expects frames enables it first. The drain helper sizes its buffer
// from framesAvailable before reading, so it returns the whole queue only while nobody else is
// writing or reading. The last case therefore reads in its own loop, with writer and reader on two
// threads.
std::vector<float> drain(AnalysisTap& tap) {
    std::vector<float> out(static_cast<std::size_t>(tap.framesAvailable()));
    tap.read(out.data(), static_cast<std::int64_t>(out.size()));
    return out;
}

TEST(AnalysisTap, FoldsChannelsToMonoInChunks) {
    AnalysisTap tap(32768);
    tap.setEnabled(true);

    std::vector<float> stereo = {0.5f, -0.5f, 1.0f, 0.0f};
    // The fold is an average and not a sum: (0.5 - 0.5) / 2 = 0 and (1.0 + 0.0) / 2 = 0.5.
    tap.write({stereo.data(), 2, 2});
    EXPECT_EQ(drain(tap), (std::vector<float>{0.0f, 0.5f}));

    // A single channel passes through unchanged, and 3.0 shows that samples outside -1 to 1 are
    // not clamped.
    std::vector<float> mono = {0.25f, -1.0f, 3.0f};
    tap.write({mono.data(), 3, 1});
    EXPECT_EQ(drain(tap), mono);

    // 10000 stereo frames cross two chunk boundaries; every frame arrives in order.
    std::vector<float> big(20000);
    // Both channels carry the frame index, so their average is the index itself. A float holds
    // whole numbers of this size exactly, which allows the equality check below.
    for (int f = 0; f < 10000; ++f) big[2 * f] = big[2 * f + 1] = static_cast<float>(f);
    tap.write({big.data(), 10000, 2});
    // The count runs on across writes and is not lowered by draining: 2 stereo and 3 mono frames
    // came before this block.
    EXPECT_EQ(tap.framesObservedCount(), 10000u + 5u);
    auto out = drain(tap);
    ASSERT_EQ(out.size(), 10000u);
    for (int f = 0; f < 10000; ++f) ASSERT_EQ(out[f], static_cast<float>(f));
}

TEST(AnalysisTap, DisabledPausedAndEmptyBlocksAreIgnored) {
    AnalysisTap tap(64);
    std::vector<float> block(8, 1.0f);

    tap.write({block.data(), 4, 2});  // disabled
    EXPECT_EQ(tap.framesObservedCount(), 0u);
    EXPECT_EQ(tap.framesAvailable(), 0);

    tap.setEnabled(true);
    tap.write({block.data(), 4, 0});  // no channels
    tap.write({block.data(), 0, 2});  // no frames
    EXPECT_EQ(tap.framesObservedCount(), 0u);
    EXPECT_EQ(tap.framesAvailable(), 0);

    tap.setClockPaused(true);
    tap.write({block.data(), 4, 2});
    EXPECT_EQ(tap.framesObservedCount(), 0u);
    EXPECT_EQ(tap.framesAvailable(), 0);

    tap.resetFramesObserved();  // also ends the pause
    EXPECT_FALSE(tap.isClockPaused());
    tap.write({block.data(), 4, 2});
    EXPECT_EQ(tap.framesObservedCount(), 4u);
    EXPECT_EQ(tap.framesAvailable(), 4);

    tap.setEnabled(false);  // disabling keeps what is queued
    EXPECT_EQ(tap.framesAvailable(), 4);
}

TEST(AnalysisTap, FullRingDropsFramesButTheClockCountsThem) {
    AnalysisTap tap(100);
    tap.setEnabled(true);
    std::vector<float> block(250, 0.5f);
    tap.write({block.data(), 250, 1});
    EXPECT_EQ(tap.framesObservedCount(), 250u);
    // The queue keeps 99 frames at a capacity of 100, one fewer than the size given, while the
    // count above includes the 151 dropped ones.
    EXPECT_EQ(tap.framesAvailable(), 99);
}

// The producer writes a ramp while the consumer drains it: every sample arrives whole and in
// order (drops only leave gaps), with the control flags flipped concurrently.
TEST(AnalysisTap, ProducerAndConsumerOnTwoThreads) {
    AnalysisTap tap(2048);
    tap.setEnabled(true);
    constexpr int kBlocks = 400;
    constexpr int kFrames = 256;
    std::atomic<bool> done{false};

    std::thread producer([&] {
        std::vector<float> block(2 * kFrames);
        // The ramp starts at 1 so that its first sample already exceeds the consumer's initial
        // last value of 0. It ends at 400 * 256 = 102400, still exact in a float.
        float v = 1;
        for (int b = 0; b < kBlocks; ++b) {
            for (int f = 0; f < kFrames; ++f, ++v) block[2 * f] = block[2 * f + 1] = v;
            tap.write({block.data(), kFrames, 2});
            if (b % 50 == 0) std::this_thread::yield();
        }
        done.store(true, std::memory_order_release);
    });

    std::vector<float> chunk(300);
    float last = 0;
    std::size_t received = 0;
    for (;;) {
        // The flag must be loaded before the read. Once it is seen as true, every write is visible
        // through the release and acquire pair, so an empty queue after that is final.
        bool finished = done.load(std::memory_order_acquire);
        std::int64_t n = tap.read(chunk.data(), 300);
        for (std::int64_t i = 0; i < n; ++i) {
            ASSERT_GT(chunk[static_cast<std::size_t>(i)], last);
            last = chunk[static_cast<std::size_t>(i)];
        }
        received += static_cast<std::size_t>(n);
        tap.setClockPaused(false);  // a control store racing the producer
        if (finished && tap.framesAvailable() == 0) break;
    }
    producer.join();
    EXPECT_GT(received, 0u);
    // Dropped frames still count, so the total is exact however slowly the consumer ran.
    EXPECT_EQ(tap.framesObservedCount(), std::uint64_t(kBlocks) * kFrames);
}

}  // namespace
}  // namespace sorvane
