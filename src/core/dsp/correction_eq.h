// SPDX-License-Identifier: GPL-3.0-or-later
// A bank of parametric sections with a preamp (a headphone correction or an imported parametric
// EQ), rebuilt on the control side and handed to the render side as an immutable bank.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/dsp/bank_retention.h"
#include "core/dsp/biquad_filter.h"
#include "core/dsp/biquad_kind.h"
#include "core/dsp/cascade_stage.h"
#include "core/dsp/channel_slice.h"
#include "core/dsp/render_block_bank.h"
#include "core/dsp/section_cascade.h"
#include "core/models/headphone_profile.h"
#include "core/models/parametric_filter.h"
#include "core/support/executors.h"

namespace sorvane {

BiquadKind biquadKind(ParametricFilterSpec::Shape shape);

class CorrectionEQ final {
public:
    class FilterBank final {
    public:
        FilterBank(bool hasProfile, float preampLinear, std::vector<std::unique_ptr<BiquadFilter>> filters);

        const bool hasProfile;
        const float preampLinear;
        const std::vector<std::unique_ptr<BiquadFilter>> filters;
        const std::vector<BiquadFloatCoefficients> coefficients;
    };

    using Bank = FilterBank;  // what a render block holds (RenderStage)

    CorrectionEQ(std::int64_t channelCount, double sampleRate, support::MonotonicClock clock = support::steadyClock());
    CorrectionEQ(const CorrectionEQ&) = delete;
    CorrectionEQ& operator=(const CorrectionEQ&) = delete;

    // Control side.
    bool isBypassed() const { return bypassed_.load(std::memory_order_acquire); }
    void setBypassed(bool bypassed);
    const std::optional<HeadphoneProfile>& profile() const { return profile_; }
    double sampleRate() const { return sampleRate_; }
    std::int64_t channelCount() const { return channelCount_; }
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    void loadProfile(const HeadphoneProfile& profile);
    void removeProfile();
    void rebuild(double sampleRate);
    // The bank the render side uses from its next block on.
    std::shared_ptr<FilterBank> currentBank() const;
    const std::vector<BankRetention<FilterBank>::Retained>& retainedBanks() const { return banks_.retained(); }

    // Render side, the RenderStage protocol: beginRenderBlock once per block, then processBlock per
    // channel with what it returned, then endRenderBlock.
    RenderBlockBank<Bank> beginRenderBlock();
    void processBlock(ChannelSlice channel, RenderBlockBank<Bank> block);
    // What processBlock runs, as one stage of a longer cascade (empty when it runs nothing).
    static CascadeStage renderStage(RenderBlockBank<Bank> block);
    void resetChannelState(std::int64_t channel);
    void endRenderBlock();

private:
    std::shared_ptr<FilterBank> makeBank(const HeadphoneProfile& profile) const;
    void publish(std::shared_ptr<FilterBank> bank);
    void notify();

    const std::int64_t channelCount_;
    std::atomic<bool> bypassed_{false};
    std::optional<HeadphoneProfile> profile_;
    std::function<void()> onChange_;
    BankRetention<FilterBank> banks_;
    double sampleRate_;
    FilterBank* blockBank_ = nullptr;  // render side: the bank of the block in progress
    SectionCascade cascade_;
};

}  // namespace sorvane
