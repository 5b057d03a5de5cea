// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a preset and a route's tuning turn into each other: the profile a preset's parametric EQ is
// loaded as, and the preset that keeps a route's current tuning.
#include <optional>
#include <string>

#include "core/models/app_route.h"
#include "core/models/eq_preset.h"
#include "core/models/headphone_profile.h"
#include "core/support/date.h"

namespace sorvane::PresetTuning {

inline constexpr const char* profileIdPrefix = "preset.";
inline constexpr const char* profileSourceProject = "Imported preset";

// The parametric profile for the preset's filters and preamp, id "preset." + the preset's id.
HeadphoneProfile parametricProfile(const EQPreset& preset);

// A new preset (fresh id) of the route's band gains, genre, output trim and imported parametric EQ,
// with the route's resolved correction profile id. Throws std::invalid_argument when one of the
// route's numbers is not finite.
EQPreset fromRoute(const AppRoute& route, std::string name, support::Date createdAt,
                   std::optional<std::string> correctionProfileID);

}  // namespace sorvane::PresetTuning
