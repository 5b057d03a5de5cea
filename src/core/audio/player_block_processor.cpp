// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/player_block_processor.h"

#include <algorithm>
#include <cassert>

#include "core/audio/analysis_tap.h"
#include "core/audio/audio_ring_buffer.h"
#include "core/dsp/route_dsp_chain.h"

namespace sorvane {

namespace {

// Carries one decoded block from channel mapping to the playback ring. process either maps the
// block into the scratch or passes it on as it is, and processAndQueue then runs the tap, the
// chain, the volume and the ring write in that order. prepare has to come first, since it sets the
// file's channel count and allocates the scratch; until then blocks are dropped. The volume ramp
// continues across blocks through currentVolume_.
constexpr float g = PlayerBlockProcessor::kMappingGain;

// Needs F < O, which also guarantees that a second output exists for the mono case.
void fillFromNarrower(const float* s, std::int64_t F, float* d, std::int64_t O) {
    if (F == 1) {
        // A mono source belongs in the middle of the image: both front channels carry it.
        d[0] = s[0];
        d[1] = s[0];
        std::fill(d + 2, d + O, 0.0f);
        return;
    }
    std::copy(s, s + F, d);
    // The scratch is reused between blocks, so outputs without a source must be zeroed or they
    // would repeat old samples. Stereo onto 6 channels copies 0 and 1 and clears 2 to 5.
    std::fill(d + F, d + O, 0.0f);
}

// s[2] goes to both sides, s[4] and s[5] to one side each, and s[3] is left out. The sum is scaled
// once more at the end, so a lone 1.0 in s[2] comes out as 0.7079 * 0.7079, about 0.50, on each
// side.
void downmixToStereo(const float* s, std::int64_t F, float* d) {
    float L = s[0] + g * (s[2] + s[4]);
    float R = s[1] + g * (s[2] + s[5]);
    if (F == 8) {
        L = L + s[6] * g;
        R = R + s[7] * g;
    }
    d[0] = L * g;
    d[1] = R * g;
}

void fold(const float* s, std::int64_t F, float* d, std::int64_t O) {
    std::copy(s, s + O, d);
    // Surplus channels wrap around the outputs: with 6 onto 4, channel 4 is added to output 0 and
    // channel 5 to output 1.
    for (std::int64_t c = O; c < F; ++c) d[c % O] = d[c % O] + s[c] * g;
    // Outputs that received nothing extra are scaled as well, which keeps the balance between
    // them.
    for (std::int64_t c = 0; c < O; ++c) d[c] = d[c] * g;
}

}  // namespace

PlayerBlockProcessor::PlayerBlockProcessor(std::int64_t outChannels, RouteDSPChain& chain, AudioRingBuffer& ring)
    : outChannels_(outChannels), chain_(chain), ring_(ring) {}

void PlayerBlockProcessor::prepare(std::int64_t fileChannels) {
    fileChannels_ = fileChannels;
    // Sized for the largest block process lets through: with 2 output channels that is 4096 * 2 =
    // 8192 floats.
    mapScratch_ = std::make_unique<float[]>(static_cast<std::size_t>(outChannels_ * kMaxBlockFrames));
}

void PlayerBlockProcessor::mapChannels(const float* source, std::int64_t sourceChannels, float* destination,
                                       std::int64_t destinationChannels, std::int64_t frameCount) {
    const std::int64_t F = sourceChannels;
    const std::int64_t O = destinationChannels;
    for (std::int64_t f = 0; f < frameCount; ++f) {
        const float* s = source + f * F;
        float* d = destination + f * O;
        if (F < O) {
            fillFromNarrower(s, F, d, O);
        } else if (O == 2 && (F == 6 || F == 8)) {
            downmixToStereo(s, F, d);
        } else {
            fold(s, F, d, O);
        }
    }
}

void PlayerBlockProcessor::process(InterleavedBlock fileBlock, AnalysisTap* tap) {
    assert(fileChannels_ <= 0 || fileBlock.channelCount == fileChannels_);
    // The clamp keeps the mapping inside the scratch; frames beyond the limit are not queued.
    const std::int64_t frameCount = std::clamp<std::int64_t>(fileBlock.frameCount, 0, kMaxBlockFrames);
    if (frameCount == 0 || fileChannels_ <= 0) return;
    // Equal counts must bypass mapChannels, because fold would still lower every channel by the
    // mapping gain.
    if (fileChannels_ == outChannels_) {
        processAndQueue(fileBlock.slice(0, frameCount), tap);
        return;
    }
    mapChannels(fileBlock.data, fileChannels_, mapScratch_.get(), outChannels_, frameCount);
    processAndQueue({mapScratch_.get(), frameCount, outChannels_}, tap);
}

void PlayerBlockProcessor::processAndQueue(InterleavedBlock block, AnalysisTap* tap) {
    // The tap comes first so that it gets the samples before the route's chain and volume change
    // them.
    if (tap) tap->write(block);
    chain_.processInterleaved(block);
    applyVolume(block);
    ring_.write(block.data, block.frameCount);
}

void PlayerBlockProcessor::applyVolume(InterleavedBlock block) {
    float* const samples = block.data;
    const std::int64_t frameCount = block.frameCount;
    const float target = volumeTarget_;
    float v = currentVolume_;
    if (v != target) {
        const double rate = sampleRate_ > 0 ? sampleRate_ : 48000.0;
        // Gain change per frame: at 48000 Hz it is 1 / 1440, so going from 1.0 to 0.5 takes 720
        // frames, or 15 ms.
        const auto step = static_cast<float>(1.0 / (rate * 0.03));
        for (std::int64_t f = 0; f < frameCount; ++f) {
            // min and max stop the ramp exactly on the target, which is what lets the exact
            // comparison above end it. All channels of a frame get the same gain.
            v = v < target ? std::min(v + step, target) : std::max(v - step, target);
            float* frame = samples + f * outChannels_;
            for (std::int64_t c = 0; c < outChannels_; ++c) frame[c] *= v;
        }
        currentVolume_ = v;
        return;
    }
    // At a settled gain of 1.0 the samples need no work; any other settled gain is applied evenly
    // to the whole block.
    if (target == 1.0f) return;
    const std::int64_t count = frameCount * outChannels_;
    for (std::int64_t i = 0; i < count; ++i) samples[i] *= target;
}

}  // namespace sorvane
