// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lock-free single-writer, single-reader ring of interleaved 32-bit float frames that carries
// audio between threads; a full ring drops the newest frames, an empty one reads as silence.
#include <atomic>
#include <cstdint>
#include <memory>

namespace sorvane {

class AudioRingBuffer final {
public:
    // Both counts must be at least 1 and the storage's byte size must fit 64 bits; anything else
    // is a programming error and aborts.
    AudioRingBuffer(std::int64_t channelCount, std::int64_t frameCapacity);
    AudioRingBuffer(const AudioRingBuffer&) = delete;
    AudioRingBuffer& operator=(const AudioRingBuffer&) = delete;

    std::int64_t channelCount() const { return channelCount_; }
    std::int64_t frameCapacity() const { return frameCapacity_; }

    // Frames the reader can take now, not counting frames a pending discard drops. Any thread.
    std::int64_t availableFramesToRead() const;
    // Frames the writer can add now (one frame always stays free). Frames awaiting a pending
    // discard still occupy their room until the reader drops them. Any thread.
    std::int64_t availableFramesToWrite() const;

    // Writer side: copies up to frameCount interleaved frames in; returns how many were taken.
    std::int64_t write(const float* source, std::int64_t frameCount);
    // Reader side: fills exactly frameCount frames of destination, the missing ones with zeros;
    // returns how many came from the ring.
    std::int64_t read(float* destination, std::int64_t frameCount);

    // Frames accepted by write since construction (not cleared by reset). Any thread.
    std::uint64_t totalFramesWritten() const;
    // Frames that reads took from the ring (not the silence that filled an underrun) since
    // construction (not cleared by reset): it moves only while both sides run. Any thread.
    std::uint64_t totalFramesRead() const;

    // Writer side, safe while the reader runs: drops every frame queued so far. The reader carries
    // it out at the start of its next read, so that read delivers only frames written after this
    // call (or silence); frames written afterwards are kept.
    void discardQueuedFrames();

    // Empties the ring and forgets a pending discard. Only while neither side is inside read or write.
    void reset();

private:
    const std::int64_t channelCount_;
    const std::int64_t frameCapacity_;
    std::unique_ptr<float[]> storage_;
    const std::int64_t sampleCapacity_;
    std::atomic<std::int64_t> writeIndex_{0};
    std::atomic<std::int64_t> readIndex_{0};
    std::atomic<std::uint64_t> framesWritten_{0};
    std::atomic<std::uint64_t> framesRead_{0};
    // 0, or 1 + the write position at the latest discard request the reader has not carried out.
    std::atomic<std::int64_t> pendingDiscard_{0};

    std::int64_t queuedFrames(std::int64_t writeIndex, std::int64_t readIndex) const;
    // Reader side: carries out pending discards and returns a write index they have all been applied to.
    std::int64_t loadWriteIndexAfterPendingDiscard();
};

}  // namespace sorvane
