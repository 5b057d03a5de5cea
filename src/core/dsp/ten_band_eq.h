// SPDX-License-Identifier: GPL-3.0-or-later
// The route's ten-band graphic EQ (ten peaking sections, optional per-channel gain offsets), edited
// on the main thread and read lock-free by the render side.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/dsp/bank_retention.h"
#include "core/dsp/biquad_filter.h"
#include "core/dsp/cascade_stage.h"
#include "core/dsp/channel_slice.h"
#include "core/dsp/render_block_bank.h"
#include "core/dsp/section_cascade.h"
#include "core/models/eq_band_state.h"
#include "core/support/executors.h"

namespace sorvane {

class TenBandEQ final {
public:
    static constexpr std::size_t bandCount = 10;
    static constexpr double maxChannelDeltaDb = 24.0;
    using BandSections = std::array<BiquadFloatCoefficients, bandCount>;

    // Per-channel sections of one publication; never changed once published.
    class ChannelBank final {
    public:
        explicit ChannelBank(std::vector<BandSections> perChannel_) : perChannel(std::move(perChannel_)) {}
        const std::vector<BandSections> perChannel;
    };
    using DeltaTable = std::vector<std::vector<double>>;
    using Bank = const ChannelBank;  // what a render block holds (RenderStage)

    TenBandEQ(std::int64_t channelCount, double sampleRate, support::MonotonicClock clock = support::steadyClock());
    TenBandEQ(const TenBandEQ&) = delete;
    TenBandEQ& operator=(const TenBandEQ&) = delete;

    // Main thread.
    const std::vector<EQBandState>& bands() const { return bands_; }
    const DeltaTable& channelDeltasDb() const { return channelDeltasDb_; }
    std::int64_t channelCount() const { return channelCount_; }
    double sampleRate() const { return sampleRate_; }
    bool isBypassed() const { return isBypassed_; }
    void setBypassed(bool bypassed);
    void setGain(double gainDb, std::int64_t bandID);
    void applyQVector(const std::vector<double>& qs);
    void rebuild(double sampleRate);
    void reset();
    bool hasChannelDeltas() const;
    std::vector<EQBandState> worstCaseBands() const;
    std::vector<double> effectiveGains(std::int64_t channel) const;
    const std::vector<BiquadCoefficients>& currentCoefficients();
    const std::function<void()>& onChange() const { return onChange_; }
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    void setChannelDeltas(const DeltaTable& table);
    void setChannelDelta(double deltaDb, std::int64_t bandID, std::int64_t channel);
    static void padChannelDeltaTable(DeltaTable& table, std::int64_t toInclude, std::int64_t bandCount);

    // The effective bypass flag the render side tests.
    bool isEffectivelyBypassed() const { return bypassFlag_.load(std::memory_order_relaxed); }
    // The published per-channel bank, or the shared empty bank when none was published.
    std::shared_ptr<const ChannelBank> currentChannelBank() const;
    const std::vector<BankRetention<const ChannelBank>::Retained>& retainedChannelBanks() const {
        return banks_.retained();
    }
    const BiquadFilter& filter(std::size_t band) const { return *filters_[band]; }

    // Render side, the RenderStage protocol: beginRenderBlock once per block; processBlock per
    // channel with what it returned (a null bank: the band coefficients); endRenderBlock when done.
    RenderBlockBank<Bank> beginRenderBlock();
    void processBlock(ChannelSlice channel, RenderBlockBank<Bank> block);
    // The bands as one stage of a longer cascade, with the bank's row for the channels it has and
    // the block's band coefficients for the others; empty when the block is bypassed.
    CascadeStage renderStage(RenderBlockBank<Bank> block) const;
    void resetChannelState(std::int64_t channel);
    void endRenderBlock();

private:
    BiquadCoefficients designBand(std::size_t band, double gainDb) const;
    void rebuildAllCoefficients();
    void rebuildChannelBank();
    void refreshBypassFlag();
    void notify();
    void resetStateOnly();

    std::vector<EQBandState> bands_;
    DeltaTable channelDeltasDb_;
    const std::int64_t channelCount_;
    bool isBypassed_ = false;
    std::atomic<bool> bypassFlag_{true};
    BankRetention<const ChannelBank> banks_;
    std::function<void()> onChange_;
    std::vector<std::unique_ptr<BiquadFilter>> filters_;
    double sampleRate_;
    BandSections snapshotScratch_{};
    std::optional<std::vector<BiquadCoefficients>> currentCoefficientsCache_;
    SectionCascade cascade_;
};

}  // namespace sorvane
