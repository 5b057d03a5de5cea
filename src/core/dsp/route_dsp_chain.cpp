// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/route_dsp_chain.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "core/dsp/correction_aware_q.h"
#include "core/dsp/finish_state.h"
#include "core/dsp/output_safety_ceiling.h"
#include "core/dsp/passthrough_decision.h"
#include "core/models/ten_band_layout.h"

namespace sorvane {

namespace {

// Takes a route's interleaved block through gain, equalisers, trim and ceiling, a soft clip and a
// mute ramp. The setters turn decibels into linear gains and store their bit patterns in atomics;
// processInterleaved loads them once at the start of a block, then picks one of three paths: full
// mute, passthrough or the full render. The last two also feed the headroom governor, whose target
// finishRamped moves towards in a later block. The stages' banks are held from beginRenderBlock to
// endRenderBlock, so work that uses them has to sit between the two.
constexpr float knee = 0.83f;
// The same threshold for the double comparisons that decide whether a block needs the soft clip at
// all.
constexpr double kneeWide = 0.83;
// Exactly 1/256, so a whole mute or unmute takes 256 frames, about 5.3 ms at 48 kHz. Unlike the
// headroom steps, it is not scaled by the sample rate.
constexpr float muteStep = 0.00390625f;
constexpr float slewBaseRate = 48000.0f;
// Headroom steps per frame at slewBaseRate. Upwards that is 0.24 per second, so recovering from
// 0.25 to 1 takes about 3.1 s; downwards it is 12 per second, so the same distance takes about 63
// ms.
constexpr float slewUpPerFrame = 5e-6f;
constexpr float slewDownPerFrame = 2.5e-4f;
// The processed level must exceed the reference by more than 5 % before the governor reduces
// anything.
constexpr float governorMargin = 1.05f;
constexpr float governorFloor = 0.25f;
constexpr float governorSeconds = 0.25f;
// Trim counts towards the governor's reference only up to this factor. With a trim of 5 the
// reference is 4 times the input, and the remainder is treated as added gain that may be taken
// back.
constexpr float referenceTrimCap = 4.0f;

std::uint64_t bitsOf(double v) {
    return std::bit_cast<std::uint64_t>(v);
}
std::uint32_t bitsOf(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// Largest magnitude of a run of samples; a sample that is not a number does not count.
inline float peakOf(const float* p, std::int64_t count, std::int64_t stride) {
    float m = 0.0f;
    for (std::int64_t i = 0; i < count; ++i) {
        const float a = std::fabs(p[i * stride]);
        // The comparison is false for a NaN, so the maximum found so far stays.
        m = a > m ? a : m;
    }
    return m;
}

// Largest magnitude of a contiguous block, and whether any sample is not finite.
inline float blockPeak(const float* p, std::int64_t count, bool& nonFinite) {
    float m = 0.0f;
    bool bad = false;
    for (std::int64_t i = 0; i < count; ++i) {
        const float a = std::fabs(p[i]);
        m = a > m ? a : m;
        // The negated form catches both cases: a NaN fails the comparison, and an infinity is
        // above the largest finite float.
        bad |= !(a <= 3.4028234e38f);
    }
    nonFinite = bad;
    return m;
}

inline float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

// About 1.585. The 4.0 repeats outputMakeupDb, so the two have to change together; otherwise the
// constructor's initial trim would differ from what setOutputTrim(0) publishes.
const double RouteDSPChain::outputMakeupLinear = std::pow(10.0, 4.0 / 20.0);
// Has to stay below the double's definition: these initialise in the order written here, and the
// float is derived from the finished double.
const float RouteDSPChain::outputMakeupLinearFloat = static_cast<float>(RouteDSPChain::outputMakeupLinear);

// One block's snapshot of the published settings. A setter that runs in the middle of a block
// therefore takes effect at the next one, and all samples of a block see the same trim, ceiling
// and banks.
struct RouteDSPChain::BlockParameters {
    float target = 1.0f;
    float gain = 1.0f;
    float trim = 1.0f;
    float ceiling = 1.0f;
    float scale = 1.0f;
    Stages::Held held;
};

// Members initialise in declaration order, and this list relies on it: channelCount_, raised to at
// least 1, sizes the equalisers and channel arrays, and cascade_ has to exist before kernels_ is
// chosen from its path.
RouteDSPChain::RouteDSPChain(std::int64_t channelCount, double sampleRate, support::MonotonicClock clock)
    : channelCount_(std::max<std::int64_t>(1, channelCount)),
      customEQ_(channelCount_, sampleRate, clock),
      correctionEQ_(channelCount_, sampleRate, clock),
      userParametricEQ_(channelCount_, sampleRate, clock),
      stages_(customEQ_, correctionEQ_, userParametricEQ_),
      limiter_(sampleRate),
      inputMeter_(300.0, sampleRate),
      outputMeter_(300.0, sampleRate),
      beatMeter_(sampleRate, 200.0),
      gainLinearBits_(bitsOf(1.0)),
      outputTrimLinearBits_(bitsOf(outputMakeupLinear)),
      ceilingAttenuationLinearBits_(bitsOf(1.0)),
      gainLinearFloatBits_(bitsOf(1.0f)),
      outputTrimLinearFloatBits_(bitsOf(outputMakeupLinearFloat)),
      ceilingAttenuationLinearFloatBits_(bitsOf(1.0f)),
      kernels_(&DspKernels::forPath(cascade_.path())),
      channelActive_(static_cast<std::size_t>(channelCount_), 1),
      channelSilentBlocks_(static_cast<std::size_t>(channelCount_), 0),
      lifetime_(*this) {
    const auto recompute = lifetime_.guard([](RouteDSPChain& chain) { chain.recomputeSafetyCeiling(); });
    // All stages share one callback, because the ceiling estimate takes in every equaliser and is
    // worked out again as a whole.
    stages_.setOnChange(recompute);
}

RouteDSPChain::~RouteDSPChain() {
    // The destructor body runs before the members are destroyed, so the token ends while the
    // equalisers that were given the callback still exist.
    lifetime_.end();
}

// The acquire load pairs with the setter's release store. The float and double forms are separate
// atomics stored one after the other, so another thread may briefly see one new and the other old.
float RouteDSPChain::gainLinearFloat() const {
    return std::bit_cast<float>(gainLinearFloatBits_.load(std::memory_order_acquire));
}
float RouteDSPChain::outputTrimLinearFloat() const {
    return std::bit_cast<float>(outputTrimLinearFloatBits_.load(std::memory_order_acquire));
}
float RouteDSPChain::ceilingAttenuationLinearFloat() const {
    return std::bit_cast<float>(ceilingAttenuationLinearFloatBits_.load(std::memory_order_acquire));
}
double RouteDSPChain::gainLinear() const {
    return std::bit_cast<double>(gainLinearBits_.load(std::memory_order_acquire));
}
double RouteDSPChain::outputTrimLinear() const {
    return std::bit_cast<double>(outputTrimLinearBits_.load(std::memory_order_acquire));
}
double RouteDSPChain::ceilingAttenuationLinearPublished() const {
    return std::bit_cast<double>(ceilingAttenuationLinearBits_.load(std::memory_order_acquire));
}

void RouteDSPChain::setRouteGain(double dB) {
    if (!std::isfinite(dB)) return;
    // Set before recomputeSafetyCeiling, which works from the decibel value and not from the
    // published linear one.
    routeGainDb_ = dB;
    const double linear = std::pow(10.0, dB / 20.0);
    gainLinearBits_.store(bitsOf(linear), std::memory_order_release);
    gainLinearFloatBits_.store(bitsOf(static_cast<float>(linear)), std::memory_order_release);
    recomputeSafetyCeiling();
}

void RouteDSPChain::setOutputTrim(double dB) {
    if (!std::isfinite(dB)) return;
    outputTrimDb_ = dB;
    // The makeup is added only on publishing; outputTrimDb_ keeps the caller's value. A trim of 0
    // dB publishes about 1.585, and -4 dB publishes exactly 1.
    const double linear = std::pow(10.0, (dB + outputMakeupDb) / 20.0);
    outputTrimLinearBits_.store(bitsOf(linear), std::memory_order_release);
    outputTrimLinearFloatBits_.store(bitsOf(static_cast<float>(linear)), std::memory_order_release);
    recomputeSafetyCeiling();
}

void RouteDSPChain::setSafetyCeilingEnabled(bool enabled) {
    safetyCeilingEnabled_ = enabled;
    recomputeSafetyCeiling();
}

// Stores the attenuation twice: plain members for the main-thread getters, atomics for the render
// thread.
void RouteDSPChain::publishCeiling(double attenuation) {
    ceilingAttenuationLinear_ = attenuation;
    ceilingAttenuationLinearBits_.store(bitsOf(attenuation), std::memory_order_release);
    ceilingAttenuationLinearFloatBits_.store(bitsOf(static_cast<float>(attenuation)), std::memory_order_release);
    isSafetyCeilingActive_ = attenuation < 1.0;
}

// Estimates the chain's worst-case gain from the current settings and publishes the attenuation
// for it. It runs after gain, trim and switch changes, after a rebuild and from the stages' change
// callback, and it copies band and filter lists, so it belongs on the control side.
void RouteDSPChain::recomputeSafetyCeiling() {
    if (!safetyCeilingEnabled_) {
        publishCeiling(1.0);
        return;
    }
    // A bypassed equaliser adds nothing to the estimate: here an empty band list, below a 0 dB
    // preamp with no filters.
    const std::vector<EQBandState> bands =
        customEQ_.isBypassed() ? std::vector<EQBandState>{} : customEQ_.worstCaseBands();
    auto stage = [](const CorrectionEQ& eq, double& preampDb, std::vector<ParametricFilterSpec>& filters) {
        preampDb = 0.0;
        filters.clear();
        if (!eq.isBypassed() && eq.profile()) {
            // A non-finite preamp counts as 0 dB, so it cannot turn the whole estimate into a
            // non-finite number.
            preampDb = std::isfinite(eq.profile()->preampDb) ? eq.profile()->preampDb : 0.0;
            filters = eq.profile()->filters;
        }
    };
    double correctionPreamp = 0.0, userPreamp = 0.0;
    std::vector<ParametricFilterSpec> correctionFilters, userFilters;
    stage(correctionEQ_, correctionPreamp, correctionFilters);
    stage(userParametricEQ_, userPreamp, userFilters);
    const double estimate = OutputSafetyCeiling::estimatedPeakGainDb(
        routeGainDb_, outputTrimDb_ + outputMakeupDb, bands, customEQ_.sampleRate(), correctionPreamp,
        correctionFilters, correctionEQ_.sampleRate(), userPreamp, userFilters, userParametricEQ_.sampleRate());
    publishCeiling(OutputSafetyCeiling::makeupAttenuationLinear(estimate));
}

void RouteDSPChain::rebuild(double sampleRate) {
    stages_.rebuild(sampleRate);
    // Runs once all stages have the new rate, because the estimate reads each equaliser's
    // sampleRate().
    recomputeSafetyCeiling();
    // The governor starts afresh: no reduction and empty averages, so levels measured before the
    // rebuild do not hold down the first blocks after it.
    headroomGain_ = 1.0f;
    headroomTarget_ = 1.0f;
    preSaturationEma_ = 0.0f;
    inputPeakEma_ = 0.0f;
}

void RouteDSPChain::setSimdPath(SimdPath path) {
    cascade_.setPath(path);
    // A plain pointer that the render pass reads without synchronisation, which is why the path
    // may change only while no block is running.
    kernels_ = &DspKernels::forPath(path);
    beatMeter_.setSimdPath(path);
}

void RouteDSPChain::recomputeEffectiveQs(GenrePreset genre, const std::optional<HeadphoneProfile>& correctionProfile) {
    customEQ_.applyQVector(CorrectionAwareQ::qVector(genre, correctionProfile, TenBandLayout::defaultQ));
}

bool RouteDSPChain::isChannelActive(std::int64_t channel) const {
    return channelActive_[static_cast<std::size_t>(channel)] != 0;
}

// ---- render pass ----

void RouteDSPChain::processInterleaved(InterleavedBlock block) {
    assert(block.channelCount == channelCount_);
    limiter_.beginBlock();
    BlockParameters p;
    const bool muted = mutedAtomic_.load(std::memory_order_acquire);
    p.gain = std::bit_cast<float>(gainLinearFloatBits_.load(std::memory_order_acquire));
    p.trim = std::bit_cast<float>(outputTrimLinearFloatBits_.load(std::memory_order_acquire));
    p.ceiling = std::bit_cast<float>(ceilingAttenuationLinearFloatBits_.load(std::memory_order_acquire));
    p.target = muted ? 0.0f : 1.0f;

    // Taken only once the ramp has reached exactly 0. The first muted blocks still go through the
    // ramp, and unmuting sets the target to 1, which leaves this path at once. Returning here is
    // balanced, since beginRenderBlock has not been called yet.
    if (p.target == 0.0f && muteGain_ == 0.0f) {
        renderFullMute(block);
        return;
    }

    p.held = stages_.beginRenderBlock();
    p.scale = p.trim * p.ceiling;

    const BlockLevels levels{.gain = p.gain,
                             .muteTarget = p.target,
                             .muteGain = muteGain_,
                             .headroomGain = headroomGain_,
                             .headroomTarget = headroomTarget_};
    if (takesPassthrough(p.held, levels)) {
        renderPassthrough(block, p);
    } else {
        renderFull(block, p);
    }

    stages_.endRenderBlock();
}

void RouteDSPChain::renderFullMute(InterleavedBlock block) {
    float* const samples = block.data;
    const std::int64_t frameCount = block.frameCount;
    const std::int64_t sampleCount = block.sampleCount();
    // Measured before the fill, because input and output share the buffer. The input meter thus
    // keeps moving while the route is muted.
    inputMeter_.updateBlockPeak(peakOf(samples, sampleCount, 1), frameCount);
    std::fill(samples, samples + sampleCount, 0.0f);
    outputMeter_.updateBlockPeak(0.0, frameCount);
    beatMeter_.processSilence(frameCount);
}

float RouteDSPChain::softClipBlock(InterleavedBlock block) {
    FinishState state;
    const float outPeak = kernels_->softClip(block, state);
    // The kernel only reports clipping in its state; it is passed on to the limiter here.
    if (state.clipped) limiter_.raiseClipping();
    return outPeak;
}

// Scans the block once and derives the output peak from it: a peak of 0.5 at scale 1.585 gives
// about 0.79 and needs no clip, while 0.6 gives about 0.95 and does.
void RouteDSPChain::renderPassthrough(InterleavedBlock block, const BlockParameters& p) {
    float* const samples = block.data;
    const std::int64_t frameCount = block.frameCount;
    const std::int64_t sampleCount = block.sampleCount();
    bool nonFinite = false;
    const float peak = blockPeak(samples, sampleCount, nonFinite);
    inputMeter_.updateBlockPeak(peak, frameCount);
    // Tells the next renderFull that the filters have missed audio and their memories are out of
    // date.
    wasPassthrough_ = true;
    if (p.scale != 1.0f) {
        for (std::int64_t i = 0; i < sampleCount; ++i) samples[i] *= p.scale;
    }
    const float scaledPeak = p.scale * peak;
    updateHeadroomGovernor(scaledPeak, std::min(p.trim, referenceTrimCap) * peak, frameCount);
    float outPeak = scaledPeak;
    // The flag is needed beside the peak: blockPeak skips a NaN, so a quiet block containing one
    // would otherwise miss the soft clip.
    if (nonFinite || static_cast<double>(scaledPeak) > kneeWide) {
        outPeak = softClipBlock(block);
    }
    outputMeter_.updateBlockPeak(outPeak, frameCount);
    beatMeter_.processBlock(block);
}

// Switches a channel off at its second silent block in a row. For peaks 0.2, 0, 0 the count goes
// 0, 1, 2: the first silent block still runs the filters so they can ring out, the second clears
// their memories. Any non-zero peak switches the channel back on at once.
void RouteDSPChain::updateChannelActivity(std::int64_t channel, float blockPeak) {
    if (!channelActivitySized_) {
        std::fill(channelActive_.begin(), channelActive_.end(), 1);
        std::fill(channelSilentBlocks_.begin(), channelSilentBlocks_.end(), 0);
        channelActivitySized_ = true;
    }
    const auto c = static_cast<std::size_t>(channel);
    if (blockPeak > 0.0f) {
        channelSilentBlocks_[c] = 0;
        channelActive_[c] = 1;
        return;
    }
    if (!channelActive_[c]) return;
    channelSilentBlocks_[c] += 1;
    if (channelSilentBlocks_[c] > 1) {
        channelActive_[c] = 0;
        stages_.resetChannelState(channel);
    }
}

void RouteDSPChain::renderFull(InterleavedBlock block, const BlockParameters& p) {
    float* const samples = block.data;
    const std::int64_t frameCount = block.frameCount;
    const std::int64_t sampleCount = block.sampleCount();
    if (wasPassthrough_) {
        wasPassthrough_ = false;
        // Until the first full render has sized the arrays, no channel has been through the
        // filters here, so there is nothing to clear.
        if (channelActivitySized_) {
            for (std::int64_t ch = 0; ch < channelCount_; ++ch) {
                channelActive_[std::size_t(ch)] = 1;
                channelSilentBlocks_[std::size_t(ch)] = 0;
                stages_.resetChannelState(ch);
            }
        }
    }

    float peak = 0.0f;
    for (std::int64_t ch = 0; ch < channelCount_; ++ch) {
        float channelPeak = 0.0f;
        if (frameCount > 0 && p.gain == 1.0f) {
            channelPeak = peakOf(samples + ch, frameCount, channelCount_);
        } else {
            for (std::int64_t k = 0; k < frameCount; ++k) {
                float& sample = samples[ch + k * channelCount_];
                sample *= p.gain;
                const float a = std::fabs(sample);
                channelPeak = a > channelPeak ? a : channelPeak;
            }
        }
        peak = std::max(peak, channelPeak);
        // Has to come before runEqualisers, which skips channels by the flags updated here. The
        // peak is taken after the gain, so a gain of 0 counts as silence.
        updateChannelActivity(ch, channelPeak);
    }
    // Undoes the gain so the meter shows the level that came in: a peak of 0.3 at gain 0.5 reads
    // 0.6. A gain of 0 is left out to avoid dividing by zero.
    const float inputPeak = (p.gain != 1.0f && p.gain > 0.0f) ? peak / p.gain : peak;
    inputMeter_.updateBlockPeak(inputPeak, frameCount);

    runEqualisers(block, p);

    float preClipPeak = 0.0f;
    float outPeak = 0.0f;
    // With every gain at 1 and none about to move, the samples stay as they are unless they need
    // the clip. The target is checked too, because the governor may have just asked for a
    // reduction that has not begun.
    const bool unity = muteGain_ == p.target && muteGain_ == 1.0f && p.scale == 1.0f && headroomGain_ == 1.0f &&
                       headroomTarget_ == 1.0f;
    if (unity) {
        bool nonFinite = false;
        preClipPeak = blockPeak(samples, sampleCount, nonFinite);
        outPeak = preClipPeak;
        if (nonFinite || static_cast<double>(preClipPeak) > kneeWide) {
            outPeak = softClipBlock(block);
        }
        muteGain_ = 1.0f;
        headroomGain_ = 1.0f;
    } else {
        outPeak = finishRamped(block, p, preClipPeak);
    }
    outputMeter_.updateBlockPeak(outPeak, frameCount);
    beatMeter_.processBlock(block);
    // Comes last, so a new target applies from the next block. The reference uses the input before
    // the route gain, so boosts from that gain and from the equalisers both count as added level.
    updateHeadroomGovernor(preClipPeak, std::min(p.trim, referenceTrimCap) * inputPeak, frameCount);
}

// Every stage over every active channel, as one cascade of sections.
void RouteDSPChain::runEqualisers(InterleavedBlock block, const BlockParameters& p) {
    const Stages::Cascade stages = stages_.cascade(p.held);
    cascade_.run(block, channelActive_.data(), stages.data(), stages.size());
}

// Applies scale, headroom, limiter and mute, in that order. The ramps are worked on in locals and
// stored at the end, so they continue across blocks: with 128-frame blocks a mute goes from 1 to
// 0.5, then to 0, and the following block takes renderFullMute.
float RouteDSPChain::finishRamped(InterleavedBlock block, const BlockParameters& p, float& preClipPeak) {
    const std::int64_t frameCount = block.frameCount;
    const float sr = std::max(static_cast<float>(customEQ_.sampleRate()), 1.0f);
    // Keeps the ramp's duration the same at any rate: at 96 kHz both steps are halved.
    const float up = (slewBaseRate / sr) * slewUpPerFrame;
    const float down = (slewBaseRate / sr) * slewDownPerFrame;
    float mute = muteGain_;
    float headroom = headroomGain_;
    const float headroomTarget = headroomTarget_;
    float preClip = 0.0f;
    float outPeak = 0.0f;
    float* frame = block.data;
    std::int64_t k = 0;
    // Frame by frame while a gain still moves; once both have arrived, the rest in one sweep.
    for (; k < frameCount && (mute != p.target || headroom != headroomTarget); ++k, frame += channelCount_) {
        if (mute != p.target) {
            // The clamps make the gain land exactly on 0 or 1, which the equality tests in the
            // loop and in processInterleaved depend on.
            mute = p.target == 0.0f ? std::max(mute - muteStep, 0.0f) : std::min(mute + muteStep, 1.0f);
        }
        if (headroom != headroomTarget) {
            headroom = headroom <= headroomTarget ? std::min(headroom + up, headroomTarget)
                                                  : std::max(headroom - down, headroomTarget);
        }
        for (std::int64_t ch = 0; ch < channelCount_; ++ch) {
            const float x = frame[ch] * p.scale;
            const float ax = std::fabs(x);
            // Taken before the headroom gain, so the governor does not see its own reduction and
            // release it again.
            preClip = ax > preClip ? ax : preClip;
            const float y = limiter_.processAccumulating(headroom * x);
            const float out = finiteOrZero(mute * y);
            const float ao = std::fabs(out);
            outPeak = ao > outPeak ? ao : outPeak;
            frame[ch] = out;
        }
    }
    if (k < frameCount) {
        // Both gains are constant from here, so the kernel can take the remaining frames together.
        // Its peaks are merged with those of the ramped frames below.
        FinishState steady{.scale = p.scale, .headroom = headroom, .mute = mute};
        const float steadyPeak = kernels_->finishSteady(block.slice(k, frameCount - k), steady);
        if (steady.clipped) limiter_.raiseClipping();
        preClip = std::max(preClip, steady.preClipPeak);
        outPeak = std::max(outPeak, steadyPeak);
    }
    muteGain_ = mute;
    headroomGain_ = headroom;
    preClipPeak = preClip;
    return outPeak;
}

void RouteDSPChain::updateHeadroomGovernor(float ungovernedPeak, float inputPeak, std::int64_t frameCount) {
    const float sr = std::max(static_cast<float>(customEQ_.sampleRate()), 1.0f);
    // Weights a block by its length: 480 frames at 48 kHz give 480 / 12000 = 0.04, and a block of
    // 0.25 s or more replaces the averages entirely.
    const float alpha = std::min(static_cast<float>(frameCount) / (sr * governorSeconds), 1.0f);
    preSaturationEma_ += (ungovernedPeak - preSaturationEma_) * alpha;
    inputPeakEma_ += (inputPeak - inputPeakEma_) * alpha;
    // An infinite input would poison the averages for good; start them again from silence.
    if (!std::isfinite(preSaturationEma_)) preSaturationEma_ = 0.0f;
    if (!std::isfinite(inputPeakEma_)) inputPeakEma_ = 0.0f;
    // Loud input alone does not trigger a reduction; the chain itself must have raised the level
    // above the knee.
    if (preSaturationEma_ > knee && inputPeakEma_ * governorMargin < preSaturationEma_) {
        float r = inputPeakEma_ > 0.0f ? std::min(inputPeakEma_ / preSaturationEma_, 1.0f) : governorFloor;
        // Reduces no further than the knee requires: averages of 2.0 after processing and 0.5 for
        // the reference give 0.25, raised here to 0.415. At 4.0 and 0.5 this gives about 0.21, and
        // governorFloor then holds the target at 0.25.
        r = std::max(r, knee / preSaturationEma_);
        headroomTarget_ = std::max(r, governorFloor);
    } else {
        headroomTarget_ = 1.0f;
    }
}

}  // namespace sorvane
