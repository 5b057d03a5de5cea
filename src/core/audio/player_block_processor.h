// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local-file player's per-block work on its feeder thread: maps a decoded block's channels onto
// the route's, hands it to the analysis tap, runs the route's chain and the volume ramp, and queues
// it into the ring the output renderer plays. Allocates only in prepare().
#include <cstdint>
#include <memory>

#include "core/dsp/interleaved_block.h"

namespace sorvane {

class AnalysisTap;
class AudioRingBuffer;
class RouteDSPChain;

class PlayerBlockProcessor {
public:
    static constexpr std::int64_t kMaxBlockFrames = 4096;
    // -3 dB, the gain of the downmix and of every folded channel.
    static constexpr float kMappingGain = 0.7079f;

    PlayerBlockProcessor(std::int64_t outChannels, RouteDSPChain& chain, AudioRingBuffer& ring);

    std::int64_t outChannels() const { return outChannels_; }
    // Off the feeder's block work, for each newly loaded file: the file's channel count and a
    // zeroed mapping scratch.
    void prepare(std::int64_t fileChannels);

    // Volume target, 0 ... 1.5 (callers clamp); the gain ramps to it as blocks are processed.
    void setVolumeTarget(float volume) { volumeTarget_ = volume; }
    float volumeTarget() const { return volumeTarget_; }
    float currentVolume() const { return currentVolume_; }
    // The rate the renderer plays at; the ramp moves the gain by 1.0 in 30 ms of it.
    void setSampleRate(double sampleRate) { sampleRate_ = sampleRate; }

    // One decoded block of 1 ... 4096 frames in the file's channel count (prepare() first); mapped
    // into the scratch when the counts differ, otherwise processed in place.
    void process(InterleavedBlock fileBlock, AnalysisTap* tap);

    // Writes frameCount frames of destinationChannels from frames of sourceChannels (counts differ):
    // fewer source channels fill the first outputs (a mono source feeds both front channels), 5.1
    // and 7.1 onto stereo take a fixed downmix, any other wider source is folded.
    static void mapChannels(const float* source, std::int64_t sourceChannels, float* destination,
                            std::int64_t destinationChannels, std::int64_t frameCount);

private:
    void processAndQueue(InterleavedBlock block, AnalysisTap* tap);
    void applyVolume(InterleavedBlock block);

    const std::int64_t outChannels_;
    RouteDSPChain& chain_;
    AudioRingBuffer& ring_;
    std::unique_ptr<float[]> mapScratch_;
    std::int64_t fileChannels_ = 0;
    float volumeTarget_ = 1.0f;
    float currentVolume_ = 1.0f;
    double sampleRate_ = 48000;
};

}  // namespace sorvane
