// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/correction_eq.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

namespace {

// Turns a parametric profile into a bank of biquad filters with a preamp and runs it over audio
// channels. The control side designs a complete new bank for each loaded profile or changed sample
// rate, publishes it and then calls the change callback. The render side takes one bank per block
// in beginRenderBlock, turns it into a cascade stage for each channel and lets go of it in
// endRenderBlock. Coefficients are copied out of the filters while a bank is built, so a block
// reads one fixed array.
std::vector<BiquadFloatCoefficients> snapshotsOf(const std::vector<std::unique_ptr<BiquadFilter>>& filters) {
    std::vector<BiquadFloatCoefficients> out;
    out.reserve(filters.size());
    for (const auto& f : filters) out.push_back(f->activeFloatSnapshot());
    return out;
}

// Built once and kept until the program ends, so the raw pointer beginRenderBlock takes from it
// outlives the temporary shared_ptr.
std::shared_ptr<CorrectionEQ::FilterBank> sharedEmptyBank() {
    static const auto empty =
        std::make_shared<CorrectionEQ::FilterBank>(false, 1.0f, std::vector<std::unique_ptr<BiquadFilter>>{});
    return empty;
}

}  // namespace

// Peaking leaves the switch for the final return, which also catches a value outside the
// enumerators.
BiquadKind biquadKind(ParametricFilterSpec::Shape shape) {
    switch (shape) {
        case ParametricFilterSpec::Shape::lowShelf:
            return BiquadKind::lowShelf;
        case ParametricFilterSpec::Shape::highShelf:
            return BiquadKind::highShelf;
        case ParametricFilterSpec::Shape::peaking:
            break;
    }
    return BiquadKind::peaking;
}

// The snapshots are taken from the member filters, since the parameter has been moved from by
// then; filters must therefore stay declared before coefficients.
CorrectionEQ::FilterBank::FilterBank(bool hasProfile_, float preampLinear_,
                                     std::vector<std::unique_ptr<BiquadFilter>> filters_)
    : hasProfile(hasProfile_),
      preampLinear(preampLinear_),
      filters(std::move(filters_)),
      coefficients(snapshotsOf(filters)) {}

// A channel count of 0 or less becomes 1.
CorrectionEQ::CorrectionEQ(std::int64_t channelCount, double sampleRate, support::MonotonicClock clock)
    : channelCount_(std::max<std::int64_t>(1, channelCount)), banks_(std::move(clock)), sampleRate_(sampleRate) {
    publish(std::make_shared<FilterBank>(false, 1.0f, std::vector<std::unique_ptr<BiquadFilter>>{}));
}

void CorrectionEQ::notify() {
    if (onChange_) onChange_();
}

void CorrectionEQ::setBypassed(bool bypassed) {
    bypassed_.store(bypassed, std::memory_order_release);
    notify();
}

// The bank stays private to this call until it is published, so its filters can be set up without
// regard to the render side.
std::shared_ptr<CorrectionEQ::FilterBank> CorrectionEQ::makeBank(const HeadphoneProfile& profile) const {
    std::vector<std::unique_ptr<BiquadFilter>> filters;
    filters.reserve(profile.filters.size());
    for (const auto& parametric : profile.filters) {
        auto filter = std::make_unique<BiquadFilter>(channelCount_);
        filter->setCoefficients(BiquadCoefficients::designSafe(
            biquadKind(parametric.shape), sampleRate_, parametric.frequencyHz, parametric.gainDb, parametric.q));
        filters.push_back(std::move(filter));
    }
    const double preampDb = std::isfinite(profile.preampDb) ? profile.preampDb : 0.0;
    // Decibels to linear gain: -6 dB gives 10^(-0.3), about 0.501, and 0 dB gives exactly 1, for
    // which the cascade skips the multiplication.
    const auto preamp = static_cast<float>(std::pow(10.0, preampDb / 20.0));
    return std::make_shared<FilterBank>(true, preamp, std::move(filters));
}

void CorrectionEQ::publish(std::shared_ptr<FilterBank> bank) {
    banks_.publish(std::move(bank));
}

void CorrectionEQ::loadProfile(const HeadphoneProfile& profile) {
    // Kept so that rebuild can design the same filters again for another sample rate.
    profile_ = profile;
    publish(makeBank(profile));
    notify();
}

void CorrectionEQ::removeProfile() {
    profile_.reset();
    publish(std::make_shared<FilterBank>(false, 1.0f, std::vector<std::unique_ptr<BiquadFilter>>{}));
    notify();
}

void CorrectionEQ::rebuild(double sampleRate) {
    // The negated comparison also turns away NaN, for which every ordering test is false.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate) || sampleRate == sampleRate_) return;
    sampleRate_ = sampleRate;
    // With no profile the new rate is only remembered, for the next loadProfile to design with.
    if (!profile_) return;
    publish(makeBank(*profile_));
    notify();
}

std::shared_ptr<CorrectionEQ::FilterBank> CorrectionEQ::currentBank() const {
    auto bank = banks_.published();
    return bank ? bank : sharedEmptyBank();
}

RenderBlockBank<CorrectionEQ::FilterBank> CorrectionEQ::beginRenderBlock() {
    FilterBank* bank = banks_.enterBlock();
    if (bank == nullptr) bank = sharedEmptyBank().get();
    blockBank_ = bank;
    // Bypass is read once here and travels with the bank, so a switch in mid-block waits for the
    // next block.
    return {bank, bypassed_.load(std::memory_order_acquire)};
}

void CorrectionEQ::endRenderBlock() {
    blockBank_ = nullptr;
    banks_.leaveBlock();
}

void CorrectionEQ::processBlock(ChannelSlice channel, RenderBlockBank<FilterBank> block) {
    const CascadeStage stage = renderStage(block);
    cascade_.run(channel, &stage, 1);
}

CascadeStage CorrectionEQ::renderStage(RenderBlockBank<FilterBank> block) {
    CascadeStage stage;
    const FilterBank* bank = block.bank;
    // A profile without filters still passes this test and yields a stage with count 0 that
    // carries only the preamp.
    if (block.bypassed || bank == nullptr || !bank->hasProfile) return stage;
    if (bank->filters.size() != bank->coefficients.size()) return stage;
    stage.filters = bank->filters.data();
    stage.count = bank->filters.size();
    stage.preamp = bank->preampLinear;
    stage.shared = bank->coefficients.data();
    return stage;
}

void CorrectionEQ::resetChannelState(std::int64_t channel) {
    // Inside a block the bank of that block is the one whose state matters; outside one, the
    // current bank is protected for the duration of the reset like a block.
    const bool ownBlock = blockBank_ == nullptr;
    FilterBank* bank = ownBlock ? banks_.enterBlock() : blockBank_;
    if (bank != nullptr) {
        for (const auto& f : bank->filters) f->resetChannel(channel);
    }
    // Leaves only a block entered here; leaving the caller's would end its protection early.
    if (ownBlock) banks_.leaveBlock();
}

}  // namespace sorvane
