// SPDX-License-Identifier: GPL-3.0-or-later
// One route's render chain (gain, EQs, trim, ceiling, governor, soft clip, mute ramp, meters):
// set on the main thread, run over interleaved blocks on the render thread without locks. Its
// equalisers follow the RenderStage protocol and are listed once, in `Stages`: a stage added there is
// begun, run, reset and asked about passthrough with the others.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/dsp/band_beat_meter.h"
#include "core/dsp/correction_eq.h"
#include "core/dsp/dsp_kernels.h"
#include "core/dsp/interleaved_block.h"
#include "core/dsp/limiter.h"
#include "core/dsp/peak_meter.h"
#include "core/dsp/render_stages.h"
#include "core/dsp/section_cascade.h"
#include "core/dsp/simd_path.h"
#include "core/dsp/ten_band_eq.h"
#include "core/models/genre_preset.h"
#include "core/models/headphone_profile.h"
#include "core/support/executors.h"
#include "core/support/lifetime_token.h"

namespace sorvane {

class RouteDSPChain final {
public:
    // The equaliser stages in the order a block runs them: ten-band, correction, user parametric.
    using Stages = RenderStages<TenBandEQ, CorrectionEQ, CorrectionEQ>;

    static constexpr double outputMakeupDb = 4.0;
    static const double outputMakeupLinear;
    static const float outputMakeupLinearFloat;

    RouteDSPChain(std::int64_t channelCount, double sampleRate, support::MonotonicClock clock = support::steadyClock());
    ~RouteDSPChain();
    RouteDSPChain(const RouteDSPChain&) = delete;
    RouteDSPChain& operator=(const RouteDSPChain&) = delete;

    // Main thread. Non-finite gains and trims are ignored.
    void setRouteGain(double dB);
    void setOutputTrim(double dB);
    bool isMuted() const { return mutedAtomic_.load(std::memory_order_acquire); }
    void setMuted(bool muted) { mutedAtomic_.store(muted, std::memory_order_release); }
    // The output safety ceiling is complete but switched off: nothing in the application enables it
    // today, so the attenuation stays 1 and isSafetyCeilingActive() false. Only tests switch it on.
    bool safetyCeilingEnabled() const { return safetyCeilingEnabled_; }
    void setSafetyCeilingEnabled(bool enabled);
    bool isSafetyCeilingActive() const { return isSafetyCeilingActive_; }
    double routeGainDb() const { return routeGainDb_; }
    double outputTrimDb() const { return outputTrimDb_; }
    double ceilingAttenuationLinear() const { return ceilingAttenuationLinear_; }
    // Engine start, before the render callbacks run.
    void rebuild(double sampleRate);
    // Before the render callbacks run: the instruction set the render kernels use, the widest
    // available one up to path (the widest this machine runs from construction on).
    void setSimdPath(SimdPath path);
    SimdPath simdPath() const { return cascade_.path(); }
    void recomputeEffectiveQs(GenrePreset genre, const std::optional<HeadphoneProfile>& correctionProfile);

    std::int64_t channelCount() const { return channelCount_; }
    TenBandEQ& customEQ() { return customEQ_; }
    CorrectionEQ& correctionEQ() { return correctionEQ_; }
    CorrectionEQ& userParametricEQ() { return userParametricEQ_; }
    const Limiter& limiter() const { return limiter_; }
    const PeakMeter& inputMeter() const { return inputMeter_; }
    const PeakMeter& outputMeter() const { return outputMeter_; }
    BandBeatMeter& beatMeter() { return beatMeter_; }

    // The published linear parameters, as the render thread reads them.
    float gainLinearFloat() const;
    float outputTrimLinearFloat() const;
    float ceilingAttenuationLinearFloat() const;
    double gainLinear() const;
    double outputTrimLinear() const;
    double ceilingAttenuationLinearPublished() const;

    // Render thread: processes a block of channelCount() channels in place.
    void processInterleaved(InterleavedBlock block);

    // Render-side state; read only while no block is being rendered.
    float muteGain() const { return muteGain_; }
    float headroomGain() const { return headroomGain_; }
    float headroomTarget() const { return headroomTarget_; }
    bool isChannelActive(std::int64_t channel) const;

private:
    struct BlockParameters;

    void recomputeSafetyCeiling();
    void publishCeiling(double attenuation);
    void renderFullMute(InterleavedBlock block);
    void renderPassthrough(InterleavedBlock block, const BlockParameters& p);
    void renderFull(InterleavedBlock block, const BlockParameters& p);
    void runEqualisers(InterleavedBlock block, const BlockParameters& p);
    float finishRamped(InterleavedBlock block, const BlockParameters& p, float& preClipPeak);
    float softClipBlock(InterleavedBlock block);
    void updateChannelActivity(std::int64_t channel, float blockPeak);
    void updateHeadroomGovernor(float ungovernedPeak, float inputPeak, std::int64_t frameCount);

    const std::int64_t channelCount_;
    TenBandEQ customEQ_;
    CorrectionEQ correctionEQ_;
    CorrectionEQ userParametricEQ_;
    Stages stages_;
    Limiter limiter_;
    PeakMeter inputMeter_;
    PeakMeter outputMeter_;
    BandBeatMeter beatMeter_;

    double routeGainDb_ = 0.0;
    double outputTrimDb_ = 0.0;
    std::atomic<bool> mutedAtomic_{false};
    bool safetyCeilingEnabled_ = false;
    bool isSafetyCeilingActive_ = false;
    double ceilingAttenuationLinear_ = 1.0;
    std::atomic<std::uint64_t> gainLinearBits_;
    std::atomic<std::uint64_t> outputTrimLinearBits_;
    std::atomic<std::uint64_t> ceilingAttenuationLinearBits_;
    std::atomic<std::uint32_t> gainLinearFloatBits_;
    std::atomic<std::uint32_t> outputTrimLinearFloatBits_;
    std::atomic<std::uint32_t> ceilingAttenuationLinearFloatBits_;

    // Render-side state.
    float muteGain_ = 1.0f;
    float headroomGain_ = 1.0f;
    float headroomTarget_ = 1.0f;
    float preSaturationEma_ = 0.0f;
    float inputPeakEma_ = 0.0f;
    SectionCascade cascade_;
    const DspKernels* kernels_;
    std::vector<std::uint8_t> channelActive_;
    std::vector<std::int64_t> channelSilentBlocks_;
    bool channelActivitySized_ = false;  // the arrays exist from construction, filled on first use
    bool wasPassthrough_ = false;

    // Lets the equalisers' change callbacks reach the chain without keeping it alive.
    support::LifetimeToken<RouteDSPChain> lifetime_;
};

}  // namespace sorvane
