// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Operations every user of a route record relies on instead of its raw fields: the correction profile,
// AI Tune locks, per-channel band deltas and gains, and the copy a new session starts from.
#include "core/models/app_route.h"
#include "core/models/headphone_profile.h"

#include <cstdint>
#include <optional>

namespace sorvane {

// Pure functions of the record. No index is ever out of range: a missing band, row or entry reads as
// unlocked or as a delta of 0. The profile look-up through the catalog is in core/profiles.

// Stores the profile as the snapshot and its identifier (or clears both).
void setCorrectionProfile(AppRoute& route, std::optional<HeadphoneProfile> profile);

bool hasImportedParametricProfile(const AppRoute& route);
bool isBandAILocked(const AppRoute& route, std::int64_t band);
// The stored delta of `band` (position in the row) for output `channel`, unchanged; 0 when absent.
double channelEQDelta(const AppRoute& route, std::int64_t band, std::int64_t channel);
// The band's gain plus the channel's delta, limited to −12…+12 dB; 0 for a band the route lacks.
double channelEffectiveGainDb(const AppRoute& route, std::int64_t band, std::int64_t channel);
// Whether some delta's magnitude exceeds 1e-9 (NaN never counts).
bool hasChannelEQDeltas(const AppRoute& route);
// A copy with health idle, so no stored state survives into a new run or an applied layout.
AppRoute restoredForCurrentSession(const AppRoute& route);

}  // namespace sorvane
