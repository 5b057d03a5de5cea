// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/app_route_operations.h"

#include "core/models/ten_band_layout.h"

#include <cmath>

namespace sorvane {
namespace {

// The sign is tested first, so the cast only sees values from 0 up. An empty container has no
// valid position.
template <class Container>
bool isValidPosition(const Container& container, std::int64_t position) {
    return position >= 0 && static_cast<std::uint64_t>(position) < container.size();
}

}  // namespace

void setCorrectionProfile(AppRoute& route, std::optional<HeadphoneProfile> profile) {
    // The id is copied before the profile is moved away on the next line; the reverse order would
    // read a moved-from string. An empty profile clears both fields, so the two stay in step.
    route.correctionProfileID = profile ? std::optional<std::string>(profile->id) : std::nullopt;
    route.correctionProfileSnapshot = std::move(profile);
}

bool hasImportedParametricProfile(const AppRoute& route) {
    return !route.importedParametricFilters.empty();
}

bool isBandAILocked(const AppRoute& route, std::int64_t band) {
    return isValidPosition(route.aiLockedBands, band) && route.aiLockedBands[static_cast<std::size_t>(band)];
}

// The outer index is the channel, the inner one the band. A missing row or a short one counts as
// no delta.
double channelEQDelta(const AppRoute& route, std::int64_t band, std::int64_t channel) {
    if (!isValidPosition(route.channelEQDeltasDb, channel)) return 0;
    const std::vector<double>& row = route.channelEQDeltasDb[static_cast<std::size_t>(channel)];
    return isValidPosition(row, band) ? row[static_cast<std::size_t>(band)] : 0;
}

double channelEffectiveGainDb(const AppRoute& route, std::int64_t band, std::int64_t channel) {
    if (!isValidPosition(route.customEQBands, band)) return 0;
    // The sum is formed first and clamped afterwards, so a band gain of 3 with a delta of -1.5 is
    // judged as 1.5.
    const double gain =
        route.customEQBands[static_cast<std::size_t>(band)].gainDb + channelEQDelta(route, band, channel);
    if (gain <= TenBandLayout::gainRangeDb.lowerBound) return TenBandLayout::gainRangeDb.lowerBound;
    if (gain > TenBandLayout::gainRangeDb.upperBound) return TenBandLayout::gainRangeDb.upperBound;
    return gain;  // NaN passes through
}

bool hasChannelEQDeltas(const AppRoute& route) {
    for (const std::vector<double>& row : route.channelEQDeltasDb) {
        for (double delta : row) {
            if (std::fabs(delta) > 1e-9) return true;
        }
    }
    return false;
}

// Works on a copy: the caller's route keeps its health, and everything else carries over
// unchanged.
AppRoute restoredForCurrentSession(const AppRoute& route) {
    AppRoute restored = route;
    restored.health = RouteHealth::idle;
    return restored;
}

}  // namespace sorvane
