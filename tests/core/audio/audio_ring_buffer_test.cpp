// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_ring_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <thread>
#include <vector>

namespace sorvane {
namespace {

// One step of a script run against the ring and a plain queue model of it.
struct Step {
    char op;  // 'W' write, 'R' read, 'X' reset, 'D' discard queued frames
    std::int64_t frames;
    std::int64_t expected;  // frames the ring must report taken / delivered
};

// The capacity counts one frame that stays free, so a case with capacity 8 can hold at most 7
// queued frames.
struct RingCase {
    const char* name;
    std::int64_t channels;
    std::int64_t capacity;
    std::vector<Step> steps;
};

class AudioRingBufferScript : public ::testing::TestWithParam<RingCase> {};

// Runs each script against the ring and a deque of samples at once, then compares fill level, free
// room and both totals after every step, so a failure points at the step that caused it.
TEST_P(AudioRingBufferScript, MatchesQueueModel) {
    const auto& c = GetParam();
    AudioRingBuffer ring(c.channels, c.capacity);
    EXPECT_EQ(ring.availableFramesToRead(), 0);
    EXPECT_EQ(ring.availableFramesToWrite(), c.capacity - 1);

    std::deque<float> model;
    // Samples count up from 1 through the whole script, so no written value equals the 0 of the
    // padding or the -1 that marks untouched output.
    float next = 1.0f;
    std::uint64_t written = 0;
    std::uint64_t taken = 0;     // frames reads took from the ring, not their silent padding
    std::int64_t discarded = 0;  // frames a pending discard drops, still taking room until the next read
    for (const auto& step : c.steps) {
        SCOPED_TRACE(std::string(1, step.op) + std::to_string(step.frames));
        if (step.op == 'W') {
            std::vector<float> block(static_cast<std::size_t>(step.frames * c.channels));
            for (auto& v : block) v = next++;
            EXPECT_EQ(ring.write(block.data(), step.frames), step.expected);
            // Only the accepted front of the block enters the model. Writing 8 stereo frames with
            // 7 accepted uses up the numbers 1 to 16 but queues 1 to 14, so the next block starts
            // at 17.
            model.insert(model.end(), block.begin(), block.begin() + step.expected * c.channels);
            written += static_cast<std::uint64_t>(step.expected);
        } else if (step.op == 'R') {
            // A read of at least one frame carries out a pending discard and frees its room; a
            // read of zero frames leaves it pending.
            if (step.frames > 0) discarded = 0;
            std::vector<float> out(static_cast<std::size_t>(step.frames * c.channels), -1.0f);
            EXPECT_EQ(ring.read(out.data(), step.frames), step.expected);
            taken += static_cast<std::uint64_t>(step.expected);
            // Read frames come from the front of the model; the rest of the block is zero padding.
            std::int64_t firstWrong = -1;
            // With one channel, a read of 512 that delivers 100 must match the model at indexes 0
            // to 99 and be zero from 100 to 511. Only the first mismatch is kept, so a bad block
            // gives one failure.
            for (std::size_t i = 0; i < out.size(); ++i) {
                const bool read = i < static_cast<std::size_t>(step.expected * c.channels);
                // An expected count larger than the model holds is reported as a mismatch, because
                // calling front() on an empty deque is undefined.
                const bool known = !read || !model.empty();
                const float expected = read && known ? model.front() : 0.0f;
                if (read && known) model.pop_front();
                if (firstWrong < 0 && (!known || out[i] != expected)) firstWrong = static_cast<std::int64_t>(i);
            }
            EXPECT_EQ(firstWrong, -1) << "first sample that is not the model's";
        } else if (step.op == 'D') {
            ring.discardQueuedFrames();
            // Discards add up until a read: dropping 2 frames, writing 1 and discarding again
            // leaves 3 frames taking up room. The model holds samples, hence the division by the
            // channel count.
            discarded += static_cast<std::int64_t>(model.size()) / c.channels;
            model.clear();
        } else {
            // A reset frees the room of a pending discard at once, but leaves both running totals
            // as they are.
            ring.reset();
            model.clear();
            discarded = 0;
        }
        EXPECT_EQ(ring.availableFramesToRead() * c.channels, static_cast<std::int64_t>(model.size()));
        // With capacity 8 and 5 discarded frames, 8 - 1 - 0 - 5 leaves room for 2, which is why
        // the following write of 3 takes only 2.
        EXPECT_EQ(ring.availableFramesToWrite(), c.capacity - 1 - ring.availableFramesToRead() - discarded);
        EXPECT_EQ(ring.totalFramesWritten(), written);
        // Frames lost to a discard or a reset do not count as read, so this total may stay behind
        // the written one.
        EXPECT_EQ(ring.totalFramesRead(), taken);
    }
}

// The last argument names each test after its case, so case names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioRingBufferScript,
    ::testing::Values(
        RingCase{"FullRingKeepsOneFrameFreeAndDropsNewest", 2, 8, {{'W', 8, 7}, {'W', 3, 0}, {'R', 7, 7}}},
        RingCase{"WriteAndReadWrapAroundTheEnd", 2, 8, {{'W', 6, 6}, {'R', 5, 5}, {'W', 6, 6}, {'R', 7, 7}}},
        RingCase{"ShortReadPadsWithSilence", 1, 1024, {{'W', 100, 100}, {'R', 512, 100}, {'R', 16, 0}}},
        RingCase{"ZeroFramesChangeNothing", 3, 4, {{'W', 0, 0}, {'W', 2, 2}, {'R', 0, 0}, {'R', 2, 2}}},
        RingCase{
            "PartialWriteIntoNearlyFullRing", 2, 5, {{'W', 3, 3}, {'W', 3, 1}, {'R', 2, 2}, {'W', 5, 2}, {'R', 9, 4}}},
        RingCase{"ResetEmptiesButKeepsCounter",
                 2,
                 16,
                 {{'W', 10, 10}, {'X', 0, 0}, {'R', 4, 0}, {'W', 15, 15}, {'R', 15, 15}}},
        RingCase{"SixChannelsWrapInWholeFrames", 6, 7, {{'W', 5, 5}, {'R', 4, 4}, {'W', 5, 5}, {'R', 6, 6}}},
        RingCase{"DiscardDropsQueuedFramesAtTheNextReadAndKeepsLaterOnes",
                 2,
                 8,
                 {{'W', 6, 6},
                  {'R', 5, 5},
                  {'W', 4, 4},
                  {'D', 0, 0},
                  {'W', 3, 2},
                  {'R', 0, 0},
                  {'R', 4, 2},
                  {'W', 2, 2},
                  {'D', 0, 0},
                  {'W', 1, 1},
                  {'D', 0, 0},
                  {'W', 2, 2},
                  {'R', 4, 2},
                  {'W', 7, 7},
                  {'R', 7, 7}}},
        RingCase{
            "ResetForgetsAPendingDiscard", 2, 8, {{'W', 5, 5}, {'D', 0, 0}, {'X', 0, 0}, {'W', 2, 2}, {'R', 3, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// 40 rounds move 120040 frames through 16384 places. As 3001 does not divide the capacity, the
// wrap falls at different points of the block. The samples stay below 2^24, where a float still
// holds each whole number exactly.
TEST(AudioRingBuffer, IndicesAdvanceByWholeFramesAcrossManyWraps) {
    AudioRingBuffer ring(2, 16384);
    std::vector<float> in(2 * 3001), out(2 * 3001);
    float v = 0;
    float expected = 0;
    for (int round = 0; round < 40; ++round) {
        for (auto& s : in) s = v++;
        ASSERT_EQ(ring.write(in.data(), 3001), 3001);
        ASSERT_EQ(ring.read(out.data(), 3001), 3001);
        for (float s : out) ASSERT_EQ(s, expected++);
    }
    EXPECT_EQ(ring.totalFramesWritten(), 40u * 3001u);
}

// A writer that keeps discarding what it queued while a reader runs: the reader only ever sees
// whole frames, in the order they were written, and never a frame twice.
TEST(AudioRingBuffer, DiscardWhileTheReaderRunsKeepsFramesWholeAndInOrder) {
    // The ring is small, so a writer sending single frames often finds it full while the reader
    // takes up to 48 at a time.
    AudioRingBuffer ring(2, 64);
    constexpr int kFrames = 200000;
    std::atomic<bool> done{false};
    int faults = 0;  // the reader keeps draining after a fault, so the writer never waits for ever
    std::thread reader([&] {
        std::vector<float> out(2 * 48);
        float last = -1.0f;
        // The acquire load pairs with the writer's release store: once done is seen, the last
        // writes are visible too, and the loop goes on until they are drained.
        while (!done.load(std::memory_order_acquire) || ring.availableFramesToRead() > 0) {
            const std::int64_t n = ring.read(out.data(), 48);
            for (std::int64_t f = 0; f < n; ++f) {
                // The second sample is the first plus 0.5, so a torn frame breaks the pair. Gaps
                // in the numbers are allowed, since discards drop frames, but a repeated or older
                // number is a fault.
                if (out[2 * f + 1] != out[2 * f] + 0.5f || out[2 * f] <= last) ++faults;
                last = out[2 * f];
            }
        }
    });
    float frame[2];
    // The loop header does not advance i: a refused frame is tried again until the reader has made
    // room.
    for (int i = 0; i < kFrames;) {
        frame[0] = static_cast<float>(i);
        frame[1] = frame[0] + 0.5f;
        if (ring.write(frame, 1) == 1) ++i;
        if (i % 97 == 0) ring.discardQueuedFrames();
    }
    done.store(true, std::memory_order_release);
    reader.join();
    // The plain int can be read here because join() orders all of the reader's work before it.
    EXPECT_EQ(faults, 0);
}

TEST(AudioRingBufferDeathTest, InvalidSizesAbort) {
    EXPECT_DEATH(AudioRingBuffer(0, 16), "invalid size");
    EXPECT_DEATH(AudioRingBuffer(2, 0), "invalid size");
    // Both sizes are positive here, but their product does not fit in 64 bits, so the constructor
    // has to reject it without relying on the overflowed result.
    EXPECT_DEATH(AudioRingBuffer(INT64_MAX / 2, 4), "invalid size");
}

}  // namespace
}  // namespace sorvane
