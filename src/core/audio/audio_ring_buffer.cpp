// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_ring_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/support/log.h"

namespace sorvane {

namespace {

// Passes interleaved float frames from one writing thread to one reading thread without locks.
// Both indices count samples, stay below sampleCapacity_ and move by whole frames; equal indices
// mean empty, so one frame of the capacity is never filled. write() copies first and then
// publishes its index with release order, and read() does the same with its own, so neither side
// touches samples the other is still using. discardQueuedFrames() only leaves a request, which the
// next read() of at least one frame carries out. A capacity below one or too large for 64-bit byte
// counts aborts the process.
std::int64_t checkedSampleCapacity(std::int64_t channelCount, std::int64_t frameCapacity) {
    std::int64_t samples = 0;
    std::int64_t bytes = 0;
    if (channelCount < 1 || frameCapacity < 1 || __builtin_mul_overflow(channelCount, frameCapacity, &samples) ||
        __builtin_mul_overflow(samples, std::int64_t(sizeof(float)), &bytes)) {
        support::log::error("audio-ring",
                            "invalid size " + std::to_string(channelCount) + " x " + std::to_string(frameCapacity));
        std::abort();
    }
    return samples;
}

}  // namespace

AudioRingBuffer::AudioRingBuffer(std::int64_t channelCount, std::int64_t frameCapacity)
    : channelCount_(channelCount),
      frameCapacity_(frameCapacity),
      sampleCapacity_(checkedSampleCapacity(channelCount, frameCapacity)) {
    storage_ = std::make_unique<float[]>(static_cast<std::size_t>(sampleCapacity_));  // zero-filled
}

// Adding the capacity keeps the difference from going negative after a wrap. With 2 channels and
// 16 samples, write index 2 and read index 12 give 6 samples, or 3 frames.
std::int64_t AudioRingBuffer::queuedFrames(std::int64_t writeIndex, std::int64_t readIndex) const {
    return ((writeIndex - readIndex + sampleCapacity_) % sampleCapacity_) / channelCount_;
}

std::int64_t AudioRingBuffer::availableFramesToRead() const {
    // The pending discard is loaded first: once it reads as carried out, the read index loaded
    // after it already holds the discard's position.
    const std::int64_t pending = pendingDiscard_.load(std::memory_order_acquire);
    const std::int64_t w = writeIndex_.load(std::memory_order_acquire);
    // A waiting discard already counts as done here, so the dropped frames are not reported as
    // readable.
    const std::int64_t r = pending != 0 ? pending - 1 : readIndex_.load(std::memory_order_acquire);
    return queuedFrames(w, r);
}

// Uses the real read index even while a discard waits, because that space is not free until the
// reader has moved.
std::int64_t AudioRingBuffer::availableFramesToWrite() const {
    const std::int64_t w = writeIndex_.load(std::memory_order_acquire);
    const std::int64_t r = readIndex_.load(std::memory_order_acquire);
    return frameCapacity_ - queuedFrames(w, r) - 1;
}

void AudioRingBuffer::discardQueuedFrames() {
    const std::int64_t w = writeIndex_.load(std::memory_order_relaxed);
    // Stored as index plus one because 0 means no request, while index 0 is a valid position. The
    // relaxed load sees the newest index when called from the writing thread.
    pendingDiscard_.store(w + 1, std::memory_order_release);
}

std::int64_t AudioRingBuffer::loadWriteIndexAfterPendingDiscard() {
    // The discard request is checked after loading the write index: a request made before the
    // frames up to that index were written is then always seen, so no frame it drops gets read.
    // A discard position lies between the read and the write index, so moving there only skips.
    std::int64_t w = writeIndex_.load(std::memory_order_acquire);
    std::int64_t pending = pendingDiscard_.load(std::memory_order_acquire);
    while (pending != 0) {
        // The read index moves before the request is cleared, the order availableFramesToRead()
        // relies on.
        readIndex_.store(pending - 1, std::memory_order_release);
        // A newer request makes the exchange fail; it is carried out in the next round.
        pendingDiscard_.compare_exchange_strong(pending, 0, std::memory_order_acq_rel, std::memory_order_acquire);
        // The write index is loaded again because a newer discard may lie beyond the old value,
        // which would make the queue look nearly full.
        w = writeIndex_.load(std::memory_order_acquire);
        pending = pendingDiscard_.load(std::memory_order_acquire);
    }
    return w;
}

// Accepts only what fits and returns that count, so the caller must handle a short write; queued
// frames are never overwritten.
std::int64_t AudioRingBuffer::write(const float* source, std::int64_t frameCount) {
    std::int64_t n = std::min(availableFramesToWrite(), frameCount);
    if (n < 1) return 0;
    std::int64_t samples = n * channelCount_;
    std::int64_t w = writeIndex_.load(std::memory_order_relaxed);
    // Copies up to the end of storage, then the rest from the start: with 16 samples, index 12 and
    // 6 to write, 4 go at the end and 2 at the front.
    std::int64_t first = std::min(sampleCapacity_ - w, samples);
    std::memcpy(storage_.get() + w, source, static_cast<std::size_t>(first) * sizeof(float));
    if (first < samples)
        std::memcpy(storage_.get(), source + first, static_cast<std::size_t>(samples - first) * sizeof(float));
    writeIndex_.store((w + samples) % sampleCapacity_, std::memory_order_release);
    framesWritten_.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    return n;
}

// Fills the whole destination: frames the ring cannot supply become zeros, and the return value
// counts only real ones.
std::int64_t AudioRingBuffer::read(float* destination, std::int64_t frameCount) {
    if (frameCount <= 0) return 0;
    const std::int64_t w = loadWriteIndexAfterPendingDiscard();
    const std::int64_t avail = queuedFrames(w, readIndex_.load(std::memory_order_relaxed));
    std::int64_t n = std::min(avail, frameCount);
    std::int64_t samples = n * channelCount_;
    if (samples >= 1) {
        std::int64_t r = readIndex_.load(std::memory_order_relaxed);
        std::int64_t first = std::min(sampleCapacity_ - r, samples);
        std::memcpy(destination, storage_.get() + r, static_cast<std::size_t>(first) * sizeof(float));
        if (first < samples)
            std::memcpy(destination + first, storage_.get(), static_cast<std::size_t>(samples - first) * sizeof(float));
        // Published after the copy, since this is what lets the writer reuse the space.
        readIndex_.store((r + samples) % sampleCapacity_, std::memory_order_release);
        framesRead_.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    }
    if (avail < frameCount) std::fill(destination + samples, destination + frameCount * channelCount_, 0.0f);
    return n;
}

std::uint64_t AudioRingBuffer::totalFramesWritten() const {
    return framesWritten_.load(std::memory_order_relaxed);
}

// Discarded frames are not counted as read, so the two totals can differ by more than what is
// queued.
std::uint64_t AudioRingBuffer::totalFramesRead() const {
    return framesRead_.load(std::memory_order_relaxed);
}

// Changes the state of both sides at once, so neither may be reading or writing meanwhile. The
// samples and the running totals are kept.
void AudioRingBuffer::reset() {
    pendingDiscard_.store(0, std::memory_order_relaxed);
    writeIndex_.store(0, std::memory_order_release);
    readIndex_.store(0, std::memory_order_release);
}

}  // namespace sorvane
