// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/ten_band_eq.h"

#include <algorithm>
#include <cmath>

#include "core/models/ten_band_layout.h"

namespace sorvane {

namespace {

// Holds ten peaking bands with optional per-channel gain offsets and turns edits into coefficients
// for the render side. A gain, Q or sample rate edit redesigns band filters and, while offsets
// exist, the bank of per-channel sections; an offset edit touches the bank alone. Setters then
// refresh the bypass flag before they notify, so a listener sees finished state. A render block
// snapshots the band coefficients and enters the bank first, and its channels then run through the
// cascade with those two.
constexpr double zeroThresholdDb = 1e-9;

// One immutable bank without rows serves every equaliser, and readers take its empty perChannel to
// mean that no channel has offsets.
const std::shared_ptr<const TenBandEQ::ChannelBank>& sharedEmptyBank() {
    static const auto empty = std::make_shared<const TenBandEQ::ChannelBank>(std::vector<TenBandEQ::BandSections>{});
    return empty;
}

// NaN fails both comparisons and would come back unchanged, so callers must pass a number; setGain
// turns non-finite gains away first.
double clampBandGain(double g) {
    if (g <= TenBandLayout::gainRangeDb.lowerBound) return TenBandLayout::gainRangeDb.lowerBound;
    if (g > TenBandLayout::gainRangeDb.upperBound) return TenBandLayout::gainRangeDb.upperBound;
    return g;
}

double clampDelta(double d) {
    // A non-finite offset becomes no offset instead of a limit, while a finite one is held to the
    // range: 30 becomes 24.
    if (!std::isfinite(d)) return 0.0;
    if (d <= -TenBandEQ::maxChannelDeltaDb) return -TenBandEQ::maxChannelDeltaDb;
    if (d > TenBandEQ::maxChannelDeltaDb) return TenBandEQ::maxChannelDeltaDb;
    return d;
}

// Rows may be shorter than the band count, because setChannelDeltas keeps the lengths it is given;
// a missing entry counts as 0 dB.
double deltaAt(const std::vector<double>& row, std::size_t band) {
    return band < row.size() ? row[band] : 0.0;
}

}  // namespace

TenBandEQ::TenBandEQ(std::int64_t channelCount, double sampleRate, support::MonotonicClock clock)
    : channelCount_(std::max<std::int64_t>(1, channelCount)), banks_(std::move(clock)), sampleRate_(sampleRate) {
    bands_.reserve(bandCount);
    filters_.reserve(bandCount);
    for (std::size_t i = 0; i < bandCount; ++i) {
        EQBandState band;
        band.id = static_cast<std::int64_t>(i);
        band.frequencyHz = TenBandLayout::centerFrequenciesHz[i];
        band.gainDb = 0.0;
        band.q = TenBandLayout::defaultQ;
        bands_.push_back(band);
        filters_.push_back(std::make_unique<BiquadFilter>(channelCount_));
    }
    // designBand reads bands_ and the result goes into filters_, so both must be filled before
    // this call.
    rebuildAllCoefficients();
    rebuildChannelBank();
    refreshBypassFlag();
}

BiquadCoefficients TenBandEQ::designBand(std::size_t band, double gainDb) const {
    return BiquadCoefficients::designSafe(BiquadKind::peaking, sampleRate_, bands_[band].frequencyHz, gainDb,
                                          bands_[band].q);
}

void TenBandEQ::rebuildAllCoefficients() {
    for (std::size_t i = 0; i < bandCount; ++i) {
        filters_[i]->setCoefficients(designBand(i, bands_[i].gainDb));
    }
}

void TenBandEQ::notify() {
    if (onChange_) onChange_();
}

void TenBandEQ::refreshBypassFlag() {
    // A peaking section at 0 dB leaves the signal as it is, so ten flat bands can be skipped.
    // Offsets count separately: with every band at 0 and one channel offset by 3 dB, the equaliser
    // still has to run.
    const bool allZero = std::all_of(bands_.begin(), bands_.end(),
                                     [](const EQBandState& b) { return std::fabs(b.gainDb) <= zeroThresholdDb; });
    bypassFlag_.store(isBypassed_ || (allZero && !hasChannelDeltas()), std::memory_order_relaxed);
}

void TenBandEQ::setBypassed(bool bypassed) {
    isBypassed_ = bypassed;
    refreshBypassFlag();
    notify();
}

void TenBandEQ::setGain(double gainDb, std::int64_t bandID) {
    if (!std::isfinite(gainDb)) return;
    const auto it = std::find_if(bands_.begin(), bands_.end(), [&](const EQBandState& b) { return b.id == bandID; });
    if (it == bands_.end()) return;
    const auto index = static_cast<std::size_t>(it - bands_.begin());
    // The cached sections were designed with the old gain, so they are dropped and
    // currentCoefficients designs them again when next asked.
    currentCoefficientsCache_.reset();
    it->gainDb = clampBandGain(gainDb);
    filters_[index]->setCoefficients(designBand(index, it->gainDb));
    // Bank rows hold band gain plus offset, so a change to the band alone makes them stale too.
    rebuildChannelBank();
    refreshBypassFlag();
    notify();
}

void TenBandEQ::applyQVector(const std::vector<double>& qs) {
    // A vector of the wrong size changes nothing and notifies nobody.
    if (qs.size() != bandCount) return;
    currentCoefficientsCache_.reset();
    for (std::size_t i = 0; i < bandCount; ++i) {
        bands_[i].q = BiquadCoefficients::clampQ(qs[i], bands_[i].q);
        filters_[i]->setCoefficients(designBand(i, bands_[i].gainDb));
    }
    rebuildChannelBank();
    refreshBypassFlag();
    notify();
}

void TenBandEQ::rebuild(double sampleRate) {
    // Writing the test as not greater than zero also catches NaN. An unchanged rate returns here
    // too, which keeps the running filter state.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate) || sampleRate == sampleRate_) return;
    sampleRate_ = sampleRate;
    currentCoefficientsCache_.reset();
    rebuildAllCoefficients();
    rebuildChannelBank();
    resetStateOnly();
    refreshBypassFlag();
    notify();
}

// Only the gains go back to zero: Q values, channel offsets and the bypass choice stay, so a
// channel with an offset is still filtered afterwards.
void TenBandEQ::reset() {
    for (auto& band : bands_) band.gainDb = 0.0;
    rebuildAllCoefficients();
    resetStateOnly();
    currentCoefficientsCache_.reset();
    rebuildChannelBank();
    refreshBypassFlag();
    notify();
}

void TenBandEQ::resetStateOnly() {
    for (auto& f : filters_) f->reset();
}

bool TenBandEQ::hasChannelDeltas() const {
    for (const auto& row : channelDeltasDb_) {
        for (double d : row) {
            if (std::fabs(d) > zeroThresholdDb) return true;
        }
    }
    return false;
}

std::vector<double> TenBandEQ::effectiveGains(std::int64_t channel) const {
    static const std::vector<double> noRow;
    const auto& row = channel >= 0 && channel < static_cast<std::int64_t>(channelDeltasDb_.size())
                          ? channelDeltasDb_[static_cast<std::size_t>(channel)]
                          : noRow;
    std::vector<double> gains(bandCount);
    for (std::size_t b = 0; b < bandCount; ++b) {
        // The sum is clamped again, since a band gain and an offset that are each in range can add
        // up to more than a band may have.
        gains[b] = clampBandGain(bands_[b].gainDb + deltaAt(row, b));
    }
    return gains;
}

std::vector<EQBandState> TenBandEQ::worstCaseBands() const {
    if (!hasChannelDeltas()) return bands_;
    std::vector<EQBandState> worst = bands_;
    for (std::size_t b = 0; b < bandCount; ++b) {
        for (const auto& row : channelDeltasDb_) {
            const double g = clampBandGain(bands_[b].gainDb + deltaAt(row, b));
            // Keeps the gain furthest from zero, with its sign. If the range allows them all, a
            // band at 3 dB with offsets of -10 and 2 has channel gains of -7 and 5, and the result
            // is -7. The band's own gain is the starting value, so it counts even if every channel
            // has an offset.
            if (std::fabs(worst[b].gainDb) < std::fabs(g)) worst[b].gainDb = g;
        }
    }
    return worst;
}

const std::vector<BiquadCoefficients>& TenBandEQ::currentCoefficients() {
    if (!currentCoefficientsCache_) {
        std::vector<BiquadCoefficients> sections;
        sections.reserve(bandCount);
        for (std::size_t i = 0; i < bandCount; ++i) sections.push_back(designBand(i, bands_[i].gainDb));
        currentCoefficientsCache_ = std::move(sections);
    }
    // The reference points into the cache, so it is valid only until an edit resets that cache.
    return *currentCoefficientsCache_;
}

void TenBandEQ::setChannelDeltas(const DeltaTable& table) {
    DeltaTable clamped = table;
    for (auto& row : clamped) {
        for (double& d : row) d = clampDelta(d);
    }
    // The cache of band sections stays valid here because it leaves offsets out.
    channelDeltasDb_ = std::move(clamped);
    rebuildChannelBank();
    refreshBypassFlag();
    notify();
}

void TenBandEQ::setChannelDelta(double deltaDb, std::int64_t bandID, std::int64_t channel) {
    if (!std::isfinite(deltaDb)) return;
    if (channel < 0 || channel >= channelCount_) return;
    const auto it = std::find_if(bands_.begin(), bands_.end(), [&](const EQBandState& b) { return b.id == bandID; });
    if (it == bands_.end()) return;
    padChannelDeltaTable(channelDeltasDb_, channel, static_cast<std::int64_t>(bandCount));
    channelDeltasDb_[static_cast<std::size_t>(channel)][static_cast<std::size_t>(it - bands_.begin())] =
        clampDelta(deltaDb);
    rebuildChannelBank();
    refreshBypassFlag();
    notify();
}

// Adds zero rows until the wanted one exists, then lengthens that row alone. An empty table asked
// to include row 2 gets three rows; earlier short rows stay short, and longer ones are not cut.
void TenBandEQ::padChannelDeltaTable(DeltaTable& table, std::int64_t toInclude, std::int64_t bandCount) {
    const auto row = static_cast<std::size_t>(toInclude);
    const auto length = static_cast<std::size_t>(bandCount);
    while (table.size() <= row) table.emplace_back(length, 0.0);
    if (table[row].size() < length) table[row].resize(length, 0.0);
}

std::shared_ptr<const TenBandEQ::ChannelBank> TenBandEQ::currentChannelBank() const {
    auto bank = banks_.published();
    return bank ? bank : sharedEmptyBank();
}

void TenBandEQ::rebuildChannelBank() {
    if (!hasChannelDeltas()) {
        // With no offsets before or after the edit there is nothing to replace, so plain gain
        // edits publish no bank.
        if (currentChannelBank()->perChannel.empty()) return;
        banks_.publish(sharedEmptyBank());
        return;
    }
    // Once any offset exists every channel gets a full row, including those whose gains equal the
    // band gains.
    std::vector<BandSections> rows(static_cast<std::size_t>(channelCount_));
    for (std::int64_t c = 0; c < channelCount_; ++c) {
        const auto gains = effectiveGains(c);
        for (std::size_t b = 0; b < bandCount; ++b) {
            rows[static_cast<std::size_t>(c)][b] = BiquadFloatCoefficients(designBand(b, gains[b]));
        }
    }
    // The rows are complete before publication and const afterwards, so a render block can't meet
    // a half-built bank.
    banks_.publish(std::make_shared<const ChannelBank>(std::move(rows)));
}

RenderBlockBank<const TenBandEQ::ChannelBank> TenBandEQ::beginRenderBlock() {
    if (bypassFlag_.load(std::memory_order_relaxed)) return {nullptr, true};
    // One copy per block gives all its channels the same band coefficients, even if the main
    // thread edits a band between two of them.
    for (std::size_t i = 0; i < bandCount; ++i) snapshotScratch_[i] = filters_[i]->activeFloatSnapshot();
    const ChannelBank* bank = banks_.enterBlock();
    if (bank != nullptr && bank->perChannel.empty()) bank = nullptr;
    return {bank, false};
}

void TenBandEQ::endRenderBlock() {
    banks_.leaveBlock();
}

// Needs beginRenderBlock first, because the stage points at the snapshot that call filled.
void TenBandEQ::processBlock(ChannelSlice channel, RenderBlockBank<Bank> block) {
    const CascadeStage stage = renderStage(block);
    cascade_.run(channel, &stage, 1);
}

CascadeStage TenBandEQ::renderStage(RenderBlockBank<Bank> block) const {
    // The stage gets a pointer to the first row's first section and reads on from there, which
    // works only if rows have no padding: channel 2, band 3 is section 23.
    static_assert(sizeof(BandSections) == bandCount * sizeof(BiquadFloatCoefficients), "rows must be contiguous");
    CascadeStage stage;
    if (block.bypassed) return stage;
    const ChannelBank* bank = block.bank;
    stage.filters = filters_.data();
    stage.count = bandCount;
    stage.shared = snapshotScratch_.data();
    if (bank != nullptr && !bank->perChannel.empty()) {
        stage.rows = bank->perChannel.front().data();
        stage.rowCount = bank->perChannel.size();
    }
    return stage;
}

void TenBandEQ::resetChannelState(std::int64_t channel) {
    for (auto& f : filters_) f->resetChannel(channel);
}

}  // namespace sorvane
