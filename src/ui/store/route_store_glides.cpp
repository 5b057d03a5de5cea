// SPDX-License-Identifier: GPL-3.0-or-later
// Band and trim requests and the glides the meter tick steps, the user's band habit, and the band Qs
// that follow the genre and the correction profile.
#include <algorithm>
#include <cmath>

#include "core/models/pulse_area.h"
#include "core/profiles/route_correction_profile.h"
#include "ui/store/route_store.h"

namespace sorvane {

namespace {

// Turns band and trim edits into values on two holders: the route record, which is what gets
// saved, and the DSP chain, which processes the audio. An edit first goes to glides_, whose
// outcome says whether to write the record, set the chain or retime the meter timer. While a glide
// runs, each meter tick calls advanceGlides, and landPendingGlides finishes what is left at once;
// both deliver through applyGlideStep. Once gains are in the chain, recomputeEffectiveQs can copy
// its bands back over the record's.
constexpr double minimumTrimDb = -24;
constexpr double maximumTrimDb = 12;

// The beat bands the pulse borders show; the render thread filters only these.
const std::set<std::int64_t>& pulseBorderBands() {
    return PulseArea::displayedBandIndices();
}

// A band ID doubles as the index into the route's band list, so a route with 10 bands accepts 0 to
// 9. The check is made while the ID is still signed: a negative one cast to size_t would become a
// huge index.
bool isBandOf(const AppRoute& record, std::int64_t bandID) {
    return bandID >= 0 && bandID < static_cast<std::int64_t>(record.customEQBands.size());
}

}  // namespace

void RouteStore::requestBandGain(double gainDb, std::int64_t bandID, const support::Uuid& routeID, bool glide) {
    const auto record = route(routeID);
    if (!record || !isBandOf(*record, bandID)) return;
    const double recordGain = record->customEQBands[static_cast<std::size_t>(bandID)].gainDb;
    applyBandRequest(
        glides_.requestBandGain(routeID, static_cast<int>(bandID), gainDb, glide, isLive(routeID), recordGain), bandID,
        routeID);
}

void RouteStore::applyBandRequest(const BandTrimGlides::Outcome& outcome, std::int64_t bandID,
                                  const support::Uuid& routeID) {
    if (outcome.writeRecord) {
        mutateRoute(routeID, [&](AppRoute& record) {
            if (isBandOf(record, bandID))
                record.customEQBands[static_cast<std::size_t>(bandID)].gainDb = outcome.valueDb;
        });
    }
    // Independent of the record write above: a glide can have one done without the other. If no
    // chain can be had, the record alone keeps the value.
    if (outcome.setChain) {
        if (const auto chain = ensureDSPChain(routeID, std::nullopt))
            chain->customEQ().setGain(outcome.valueDb, bandID);
    }
    if (outcome.retimeMeterTimer) retimeMeterTimerIfNeeded();
}

void RouteStore::requestTrim(double trimDb, const support::Uuid& routeID) {
    // NaN has to be turned away here because clamping cannot bound it: its comparisons are all
    // false. Finite values are limited instead of refused, so a request for 20 dB becomes 12 and
    // one for -30 becomes -24.
    if (!std::isfinite(trimDb) || !route(routeID)) return;
    const auto outcome =
        glides_.requestTrim(routeID, std::clamp(trimDb, minimumTrimDb, maximumTrimDb), isLive(routeID));
    // Retiming comes before the early return, since a request that leaves the record alone for now
    // may still need the timer at another rate to carry its glide.
    if (outcome.retimeMeterTimer) retimeMeterTimerIfNeeded();
    if (!outcome.writeRecord) return;
    mutateRoute(routeID, [&](AppRoute& record) { record.outputTrimDb = outcome.valueDb; });
    if (const auto chain = ensureDSPChain(routeID, std::nullopt)) chain->setOutputTrim(outcome.valueDb);
}

// A direct trim edit: any trim glide of the route ends here, so the tick does not undo the edit.
void RouteStore::setTrimAtOnce(double trimDb, const support::Uuid& routeID) {
    if (!std::isfinite(trimDb) || !route(routeID)) return;
    // False stands in for the live flag, so even a playing route gets no glide. That is why the
    // value is written to record and chain without looking at the outcome's flags.
    const auto outcome = glides_.requestTrim(routeID, std::clamp(trimDb, minimumTrimDb, maximumTrimDb), false);
    mutateRoute(routeID, [&](AppRoute& record) { record.outputTrimDb = outcome.valueDb; });
    if (const auto chain = ensureDSPChain(routeID, std::nullopt)) chain->setOutputTrim(outcome.valueDb);
}

bool RouteStore::glidePending() const {
    return glides_.hasPendingGlides();
}

void RouteStore::advanceGlides(const support::Uuid& routeID, RouteDSPChain& chain, double step) {
    // The lookup answers for this one route because the loop below sends each returned step to the
    // single chain passed in, and the tick calls this method once per live route. Gains are pushed
    // in band order, so their position is the band index.
    const auto lookup = [&](const support::Uuid& id) -> std::optional<BandTrimGlides::RecordValues> {
        if (id != routeID) return std::nullopt;
        const AppRoute* record = findRoute(id);
        if (!record) return std::nullopt;
        BandTrimGlides::RecordValues values;
        for (const EQBandState& band : record->customEQBands) values.bandGainsDb.push_back(band.gainDb);
        values.outputTrimDb = record->outputTrimDb;
        return values;
    };
    for (const auto& routeStep : glides_.advance(step, bandSlewPaceDbPerSecond(), meterUITick_, lookup))
        applyGlideStep(routeStep, &chain);
}

void RouteStore::landPendingGlides(const support::Uuid& routeID) {
    const auto record = route(routeID);
    // A route that is no longer in the list lands with a band count of 0.
    const auto step = glides_.landRoute(routeID, record ? record->customEQBands.size() : 0);
    applyGlideStep(step, dspChain(routeID).get());
}

// The chain takes every value of the step; the record only those due (every third tick and arrivals).
void RouteStore::applyGlideStep(const BandTrimGlides::RouteStep& step, RouteDSPChain* chain) {
    if (chain) {
        for (const auto& band : step.chainBands) chain->customEQ().setGain(band.gainDb, band.band);
        if (step.chainTrimDb) chain->setOutputTrim(*step.chainTrimDb);
    }
    // On ticks where only the chain moves, this return spares a route mutation.
    if (step.recordBands.empty() && !step.recordTrimDb) return;
    mutateRoute(step.route, [&](AppRoute& record) {
        for (const auto& band : step.recordBands)
            if (isBandOf(record, band.band))
                record.customEQBands[static_cast<std::size_t>(band.band)].gainDb = band.gainDb;
        if (step.recordTrimDb) record.outputTrimDb = *step.recordTrimDb;
    });
}

void RouteStore::recordBandHabit(double gainDb, std::int64_t bandID) {
    // No route is given here, so the range comes from the shared band layout and not from a
    // record's own list.
    if (bandID < 0 || bandID >= static_cast<std::int64_t>(TenBandLayout::bandCount())) return;
    bandHabit_.record(gainDb, static_cast<int>(bandID));
}

std::vector<double> RouteStore::userBandBias() const {
    return bandHabit_.bias();
}

void RouteStore::recomputeEffectiveQs(const support::Uuid& routeID) {
    const auto chain = ensureDSPChain(routeID, std::nullopt);
    if (!chain) return;
    const auto record = route(routeID);
    chain->beatMeter().setActiveBands(pulseBorderBands());
    chain->recomputeEffectiveQs(record->selectedGenre, correctionProfile(*record));
    // Read only after the recompute, so the copy holds the new Qs. The whole band list replaces
    // the record's, gains included, which makes the chain the source for both.
    const std::vector<EQBandState> bands = chain->customEQ().bands();
    mutateRoute(routeID, [&](AppRoute& stored) { stored.customEQBands = bands; });
}

}  // namespace sorvane
