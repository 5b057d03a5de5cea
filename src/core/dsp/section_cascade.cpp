// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/section_cascade.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

// Runs the equalisers' filter sections over the active channels, with many sections and channels
// side by side in lanes when the kernels have a cascadePass, and one by one otherwise. run finds
// stretches of adjacent active channels, runAdjacent cuts them into power-of-two groups, and
// runGroup lays a group's sections into lanes through SectionFeed. The filters own their memories
// between passes: take copies them into the lanes, and saveLanes has to write them back before the
// next block.
constexpr int maxPassVectors = 8;
// Keeps the kernels' step counts well inside 32 bits; a longer block is run in pieces.
constexpr std::int64_t maxFramesPerPass = std::int64_t(1) << 24;

void scaleChannel(ChannelSlice channel, float gain) {
    for (std::int64_t k = 0; k < channel.frameCount; ++k) channel[k] *= gain;
}

// The reference arithmetic: each stage's preamp, then each of its sections' block step in turn.
void runOneByOne(ChannelSlice channel, const CascadeStage* stages, std::size_t stageCount) {
    for (std::size_t s = 0; s < stageCount; ++s) {
        const CascadeStage& stage = stages[s];
        // Once per stage and ahead of its sections, as take does with the lane gain. A stage
        // without sections still has its preamp applied here.
        if (stage.preamp != 1.0f) scaleChannel(channel, stage.preamp);
        const BiquadFloatCoefficients* coefficients = stage.coefficientsFor(channel.index);
        for (std::size_t i = 0; i < stage.count; ++i) {
            stage.filters[i]->processBlock(channel, coefficients[i]);
        }
    }
}

// For n of at least 1: 6 gives 4, and 1 gives 1.
int largestPowerOfTwoUpTo(std::int64_t n) {
    int p = 1;
    while (p * 2 <= n) p *= 2;
    return p;
}

bool allFinite(const BiquadFilter::ChannelState& s) {
    return std::isfinite(s.x1) && std::isfinite(s.x2) && std::isfinite(s.y1) && std::isfinite(s.y2);
}

// Walks the sections of the stages in order while they are laid into lanes.
class SectionFeed {
public:
    SectionFeed(const CascadeStage* stages, std::size_t stageCount) : stages_(stages), stageCount_(stageCount) {}

    // To be checked before atStageEnd() or stage(), which index the stage array and have no entry
    // to read after the last stage.
    bool done() const { return stage_ == stageCount_; }
    // Whether every section of the current stage has been taken (always so for an empty stage).
    bool atStageEnd() const { return index_ == stages_[stage_].count; }
    const CascadeStage& stage() const { return stages_[stage_]; }
    void nextStage() {
        ++stage_;
        index_ = 0;
    }
    // Sections left before the next bare-gain stage (or the end).
    std::size_t sectionsInSegment() const {
        std::size_t n = stages_[stage_].count - index_;
        // Stops at a bare-gain stage because a lane carries a preamp only with its stage's first
        // section, and such a stage has none. Ten sections, an empty stage without gain and five
        // more count as 15.
        for (std::size_t j = stage_ + 1; j < stageCount_ && !stages_[j].isGainOnly(); ++j) n += stages_[j].count;
        return n;
    }
    // Fills lane row s with the next section for channels first .. first + channels - 1.
    BiquadFilter* take(CascadeLanes& lanes, int s, std::int64_t first, int channels) {
        while (atStageEnd()) nextStage();
        // runGroup takes no more than sectionsInSegment() sections, so one is left here; without
        // that, the loop above would run past the last stage.
        const CascadeStage& st = stages_[stage_];
        BiquadFilter* filter = st.filters[index_].get();
        for (int c = 0; c < channels; ++c) {
            // Lanes are ordered by section, with a section's channels side by side: section 2,
            // channel 1 of a group of 4 is lane 9.
            const int k = s * channels + c;
            const BiquadFloatCoefficients& co = st.coefficientsFor(first + c)[index_];
            lanes.b0[k] = co.b0;
            lanes.b1[k] = co.b1;
            lanes.b2[k] = co.b2;
            lanes.a1[k] = co.a1;
            lanes.a2[k] = co.a2;
            // Only the first section of a stage carries the preamp, so it is applied once however
            // many sections follow.
            lanes.gain[k] = index_ == 0 ? st.preamp : 1.0f;
            lanes.gained[k] = lanes.gain[k] != 1.0f ? -1 : 0;
            const BiquadFilter::ChannelState state = filter->channelState(first + c);
            lanes.x1[k] = state.x1;
            lanes.x2[k] = state.x2;
            lanes.y1[k] = state.y1;
            lanes.y2[k] = state.y2;
            // Each section works on the output of the one before, so its start is delayed by a
            // further lag.
            lanes.start[k] = CascadeLanes::lag * s;
        }
        ++index_;
        return filter;
    }

private:
    const CascadeStage* stages_;
    std::size_t stageCount_;
    std::size_t stage_ = 0;
    std::size_t index_ = 0;
};

// Lanes past the last section up to a whole vector: no effect, never started.
void padLanes(CascadeLanes& lanes, int used, int width) {
    // Rounds up to whole vectors: 10 used lanes at width 8 give 16, so lanes 10 to 15 are filled
    // with neutral values in place of leftovers from an earlier pass.
    const int end = (used + width - 1) / width * width;
    for (int k = used; k < end; ++k) {
        lanes.b0[k] = lanes.b1[k] = lanes.b2[k] = lanes.a1[k] = lanes.a2[k] = 0.0f;
        lanes.gain[k] = 1.0f;
        lanes.gained[k] = 0;
        lanes.x1[k] = lanes.x2[k] = lanes.y1[k] = lanes.y2[k] = 0.0f;
        lanes.start[k] = CascadeLanes::neverStarts;
    }
}

// Hands each section its memories back; memories that are not finite start again from zero.
void saveLanes(const CascadeLanes& lanes, BiquadFilter* const* filters, std::int64_t first) {
    for (int s = 0; s < lanes.sections; ++s) {
        for (int c = 0; c < lanes.channels; ++c) {
            const int k = s * lanes.channels + c;
            const BiquadFilter::ChannelState state{lanes.x1[k], lanes.x2[k], lanes.y1[k], lanes.y2[k]};
            // One bad value discards all four memories, since the recursion would carry it into
            // every later sample.
            filters[s]->setChannelState(first + c, allFinite(state) ? state : BiquadFilter::ChannelState{});
        }
    }
}

}  // namespace

SectionCascade::SectionCascade(SimdPath path) : kernels_(&DspKernels::forPath(path)) {}

void SectionCascade::setPath(SimdPath path) {
    kernels_ = &DspKernels::forPath(path);
}

// Flags of 1, 1, 0, 1 give a stretch of two channels from 0 and one of a single channel at 3.
// Samples of inactive channels are left untouched.
void SectionCascade::run(InterleavedBlock block, const std::uint8_t* active, const CascadeStage* stages,
                         std::size_t stageCount) const {
    const std::int64_t channelCount = block.channelCount;
    std::int64_t first = 0;
    while (first < channelCount) {
        if (!active[first]) {
            ++first;
            continue;
        }
        std::int64_t end = first + 1;
        while (end < channelCount && active[end]) ++end;
        runAdjacent(block.channel(first), end - first, stages, stageCount);
        first = end;
    }
}

void SectionCascade::run(ChannelSlice channel, const CascadeStage* stages, std::size_t stageCount) const {
    runAdjacent(channel, 1, stages, stageCount);
}

void SectionCascade::runAdjacent(ChannelSlice first, std::int64_t count, const CascadeStage* stages,
                                 std::size_t stageCount) const {
    // Without a lane kernel, or with no frames, the channels take the one-by-one route.
    if (kernels_->cascadePass == nullptr || first.frameCount <= 0) {
        for (std::int64_t c = 0; c < count; ++c) runOneByOne(first.neighbour(c), stages, stageCount);
        return;
    }
    while (count > 0) {
        // Six channels with a limit of 4 are run as 4 and then 2; three are run as 2 and then 1.
        const int channels = largestPowerOfTwoUpTo(std::min<std::int64_t>(count, kernels_->maxPassChannels));
        runGroup(first, channels, stages, stageCount);
        first = first.neighbour(channels);
        count -= channels;
    }
}

void SectionCascade::runGroup(ChannelSlice first, int channels, const CascadeStage* stages,
                              std::size_t stageCount) const {
    const std::int64_t frameCount = first.frameCount;
    // Channels share the lanes with sections, so wider groups fit fewer sections: at lane width 8,
    // two channels leave room for 32.
    const std::size_t maxSections = std::size_t(maxPassVectors * kernels_->laneWidth / channels);
    CascadeLanes lanes;
    BiquadFilter* filters[CascadeLanes::capacity];
    SectionFeed feed(stages, stageCount);
    while (!feed.done()) {
        if (feed.atStageEnd()) {
            const CascadeStage& stage = feed.stage();
            // A stage with no sections and no gain is simply passed over.
            if (stage.isGainOnly()) {
                for (int c = 0; c < channels; ++c) scaleChannel(first.neighbour(c), stage.preamp);
            }
            feed.nextStage();
            continue;
        }
        // The sections up to the next bare gain, in passes of about equal length.
        std::size_t left = feed.sectionsInSegment();
        // Splits evenly instead of filling the first pass: 20 sections with room for 16 run as 10
        // and 10, not 16 and 4. left is at least 1 here because the current stage still has a
        // section, so passes cannot be 0.
        const std::size_t passes = (left + maxSections - 1) / maxSections;
        const std::size_t perPass = (left + passes - 1) / passes;
        while (left > 0) {
            const int sections = static_cast<int>(std::min(perPass, left));
            left -= std::size_t(sections);
            for (int s = 0; s < sections; ++s) filters[s] = feed.take(lanes, s, first.index, channels);
            padLanes(lanes, sections * channels, kernels_->laneWidth);
            lanes.sections = sections;
            lanes.channels = channels;
            // All pieces of a long block use the same lanes, so the memories carry over from one
            // piece to the next and are saved only after the last.
            for (std::int64_t done = 0; done < frameCount; done += maxFramesPerPass) {
                kernels_->cascadePass(lanes, first.slice(done, std::min(maxFramesPerPass, frameCount - done)));
            }
            saveLanes(lanes, filters, first.index);
        }
    }
}

}  // namespace sorvane
