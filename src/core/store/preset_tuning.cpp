// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/preset_tuning.h"

#include "core/models/ten_band_layout.h"

namespace sorvane::PresetTuning {

// Copies tuning between a preset and its live forms without storing anything, so keeping the
// result is up to the caller. The profile id derives from the preset's id alone and stays the same
// on repeated calls, whereas a preset made from a route gets a new random id.
HeadphoneProfile parametricProfile(const EQPreset& preset) {
    return HeadphoneProfile(profileIdPrefix + preset.id.toString(), preset.name, profileSourceProject, std::nullopt,
                            HeadphoneProfile::ProfileType::parametric, preset.parametricPreampDb,
                            preset.parametricFilters, std::nullopt, std::nullopt, std::nullopt, false);
}

EQPreset fromRoute(const AppRoute& route, std::string name, support::Date createdAt,
                   std::optional<std::string> correctionProfileID) {
    std::vector<double> gains;
    gains.reserve(route.customEQBands.size());
    // Gains are gathered in band order, because only their position tells fittedToBands which band
    // they belong to.
    for (const EQBandState& band : route.customEQBands) gains.push_back(band.gainDb);
    return EQPreset(support::Uuid::random(), std::move(name), createdAt, TenBandLayout::fittedToBands(gains),
                    route.selectedGenre, std::move(correctionProfileID), route.outputTrimDb,
                    route.importedParametricFilters, route.importedParametricPreampDb);
}

}  // namespace sorvane::PresetTuning
