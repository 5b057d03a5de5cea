// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/band_trim_glides.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/models/ten_band_layout.h"

namespace sorvane {
namespace {

// Moves band gains and output trims to their targets in linear steps. A request either settles at
// once or stores a target; each tick then moves a live value from the record's value towards that
// target and reports what the chain and the record should take. Targets and live values sit in
// separate maps per route, so a new target can replace an old one while the live value stays put.
// Arrival, landing and dropping clear both, so a later glide starts from the record again.
bool isUsableRate(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// The bound is inclusive, and the caller then uses the target itself, so stepTowards never
// overshoots and no rounding remainder is left.
bool arrives(double current, double target, double stepSize) {
    return std::abs(target - current) <= stepSize;
}

double stepTowards(double current, double target, double stepSize) {
    return current < target ? current + stepSize : current - stepSize;
}

}  // namespace

BandTrimGlides::Outcome BandTrimGlides::requestBandGain(const support::Uuid& route, int band, double gainDb, bool glide,
                                                        bool isLive, double recordGainDb) {
    if (band < 0 || !std::isfinite(gainDb)) return {};
    // Limiting comes before the choice of path, so the comparisons with pending targets and the
    // record use the value that will be set.
    const double target =
        std::clamp(gainDb, TenBandLayout::gainRangeDb.lowerBound, TenBandLayout::gainRangeDb.upperBound);
    if (glide && isLive) return glideBand(route, band, target, recordGainDb);
    return applyBandNow(route, band, target, recordGainDb);
}

BandTrimGlides::Outcome BandTrimGlides::applyBandNow(const support::Uuid& route, int band, double targetDb,
                                                     double recordGainDb) {
    if (auto targets = bandTargets_.find(route); targets != bandTargets_.end()) targets->second.erase(band);
    bool cutShort = false;
    // A live value means the chain may stand away from the record. With the record at 3 and a
    // glide to 6 now at 4.2, a request for 3 leaves the record alone but must still set the chain
    // back.
    if (auto live = bandLiveGains_.find(route); live != bandLiveGains_.end()) cutShort = live->second.erase(band) > 0;
    Outcome outcome{.valueDb = targetDb};
    outcome.writeRecord = recordGainDb != targetDb;
    outcome.setChain = outcome.writeRecord || cutShort;
    return outcome;
}

BandTrimGlides::Outcome BandTrimGlides::glideBand(const support::Uuid& route, int band, double targetDb,
                                                  double recordGainDb) {
    const Outcome unchanged{.valueDb = targetDb};
    const auto targets = bandTargets_.find(route);
    // With a glide pending, only its target is compared. Asking for the gain the band is just
    // passing through must replace the target, or the glide would run on to the old one.
    if (targets != bandTargets_.end() && targets->second.contains(band)) {
        if (targets->second.at(band) == targetDb) return unchanged;
    } else {
        double current = recordGainDb;
        if (auto live = bandLiveGains_.find(route); live != bandLiveGains_.end() && live->second.contains(band)) {
            current = live->second.at(band);
        }
        if (current == targetDb) return unchanged;
    }
    // The live value is left alone, so a redirected glide continues from where it stands without a
    // jump.
    bandTargets_[route][band] = targetDb;
    return {.valueDb = targetDb, .retimeMeterTimer = true};
}

BandTrimGlides::Outcome BandTrimGlides::requestTrim(const support::Uuid& route, double trimDb, bool isLive) {
    if (!std::isfinite(trimDb)) return {};
    if (isLive) {
        trimTargets_[route] = trimDb;
        return {.valueDb = trimDb, .retimeMeterTimer = true};
    }
    // Both entries go, or the next tick would pull the trim away from the value just set.
    trimTargets_.erase(route);
    trimLiveValues_.erase(route);
    return {.valueDb = trimDb, .writeRecord = true, .setChain = true};
}

std::vector<BandTrimGlides::RouteStep> BandTrimGlides::advance(double dt, double bandPaceDbPerSecond,
                                                               std::uint64_t tick, const RecordLookup& lookup) {
    std::vector<RouteStep> steps;
    if (!isUsableRate(dt) || !isUsableRate(bandPaceDbPerSecond)) return steps;
    // The routes are gathered first because stepping erases map entries, which would upset a loop
    // over those maps. The set also steps a route with both band and trim glides just once.
    std::set<support::Uuid> routes;
    for (const auto& [route, targets] : bandTargets_) {
        if (!targets.empty()) routes.insert(route);
    }
    for (const auto& [route, target] : trimTargets_) routes.insert(route);

    const bool recordDue = tick % recordEveryTicks == 0;
    for (const support::Uuid& route : routes) {
        const std::optional<RecordValues> record = lookup(route);
        if (!record) continue;
        RouteStep step{.route = route};
        stepBands(step, *record, dt * bandPaceDbPerSecond, recordDue);
        // With dt 0.05 the trim step is 0.3 dB: from 0 to -0.7 it passes -0.3 and -0.6, then lands
        // on -0.7.
        stepTrim(step, record->outputTrimDb, dt * trimPaceDbPerSecond, recordDue);
        steps.push_back(std::move(step));
    }
    return steps;
}

void BandTrimGlides::stepBands(RouteStep& step, const RecordValues& record, double stepDb, bool recordDue) {
    const auto targets = bandTargets_.find(step.route);
    if (targets == bandTargets_.end() || targets->second.empty()) return;
    BandMap& live = bandLiveGains_[step.route];
    // Finished bands are erased from this copy, since the loop is still walking the original.
    BandMap remaining = targets->second;
    for (const auto& [band, target] : targets->second) {
        if (static_cast<std::size_t>(band) >= record.bandGainsDb.size()) {
            remaining.erase(band);
            live.erase(band);
            continue;
        }
        // The live value comes first because the record lags behind the chain between due ticks.
        const double current = live.contains(band) ? live.at(band) : record.bandGainsDb[static_cast<std::size_t>(band)];
        if (arrives(current, target, stepDb)) {
            remaining.erase(band);
            live.erase(band);
            step.chainBands.push_back({band, target});
            // Written even when no record is due: the target is gone after this tick, so no later
            // one would correct the record.
            step.recordBands.push_back({band, target});
            step.arrivedBands.push_back(band);
            continue;
        }
        const double next = stepTowards(current, target, stepDb);
        live[band] = next;
        step.chainBands.push_back({band, next});
        if (recordDue) step.recordBands.push_back({band, next});
    }
    // The live map goes together with the last target, so no empty entries stay behind for the
    // route.
    if (remaining.empty()) {
        bandTargets_.erase(step.route);
        bandLiveGains_.erase(step.route);
    } else {
        targets->second = std::move(remaining);
    }
}

void BandTrimGlides::stepTrim(RouteStep& step, double recordTrimDb, double stepDb, bool recordDue) {
    const auto target = trimTargets_.find(step.route);
    if (target == trimTargets_.end()) return;
    const auto live = trimLiveValues_.find(step.route);
    const double current = live != trimLiveValues_.end() ? live->second : recordTrimDb;
    if (arrives(current, target->second, stepDb)) {
        // The target is copied into the step before its entry is erased below.
        step.chainTrimDb = target->second;
        step.recordTrimDb = target->second;
        step.trimArrived = true;
        trimTargets_.erase(target);
        trimLiveValues_.erase(step.route);
        return;
    }
    const double next = stepTowards(current, target->second, stepDb);
    trimLiveValues_[step.route] = next;
    step.chainTrimDb = next;
    if (recordDue) step.recordTrimDb = next;
}

// Jumps straight to the targets whatever the live values are, and clears the route only after they
// have been read.
BandTrimGlides::RouteStep BandTrimGlides::landRoute(const support::Uuid& route, std::size_t bandCount) {
    RouteStep step{.route = route};
    if (auto targets = bandTargets_.find(route); targets != bandTargets_.end()) {
        for (const auto& [band, target] : targets->second) {
            if (static_cast<std::size_t>(band) >= bandCount) continue;
            step.chainBands.push_back({band, target});
            step.recordBands.push_back({band, target});
            step.arrivedBands.push_back(band);
        }
    }
    if (auto target = trimTargets_.find(route); target != trimTargets_.end()) {
        step.chainTrimDb = target->second;
        step.recordTrimDb = target->second;
        step.trimArrived = true;
    }
    dropRoute(route);
    return step;
}

void BandTrimGlides::dropRoute(const support::Uuid& route) {
    bandTargets_.erase(route);
    bandLiveGains_.erase(route);
    trimTargets_.erase(route);
    trimLiveValues_.erase(route);
}

bool BandTrimGlides::hasPendingGlides() const {
    if (!trimTargets_.empty()) return true;
    // A route's map can be left empty when a direct request ends its last band glide, so the
    // entries themselves must be checked.
    return std::any_of(bandTargets_.begin(), bandTargets_.end(),
                       [](const auto& entry) { return !entry.second.empty(); });
}

std::optional<double> BandTrimGlides::pendingTrimTarget(const support::Uuid& route) const {
    const auto target = trimTargets_.find(route);
    if (target == trimTargets_.end()) return std::nullopt;
    return target->second;
}

}  // namespace sorvane
