// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/eq_band_state.h"

#include "core/support/json_helpers.h"

namespace sorvane {

// Builds EQ bands, fits lists of them to the ten-band layout and converts single bands to and from
// JSON. Decoded and default bands both go through this constructor, which checks the three numbers
// while it initializes them; the fields are public, so a later assignment skips that check.
// fittedToLayout takes its padding from defaultBands.
EQBandState::EQBandState(std::int64_t id, double frequencyHz, double gainDb, double q)
    : id(id),
      frequencyHz(support::requireFinite(frequencyHz, "frequencyHz")),
      gainDb(support::requireFinite(gainDb, "gainDb")),
      q(support::requireFinite(q, "q")) {}

std::vector<EQBandState> EQBandState::defaultBands() {
    std::vector<EQBandState> bands;
    bands.reserve(TenBandLayout::bandCount());
    for (std::size_t index = 0; index < TenBandLayout::bandCount(); ++index) {
        bands.emplace_back(static_cast<std::int64_t>(index), TenBandLayout::centerFrequenciesHz[index], 0.0,
                           TenBandLayout::defaultQ);
    }
    return bands;
}

std::vector<EQBandState> EQBandState::fittedToLayout(std::vector<EQBandState> bands) {
    // With 12 bands the last two are dropped; with 7 the loop below appends the defaults of
    // indexes 7, 8 and 9. Bands that are kept stay unchanged, even if their id or frequency
    // differs from the layout's.
    if (bands.size() > TenBandLayout::bandCount()) bands.resize(TenBandLayout::bandCount());
    const std::vector<EQBandState> defaults = defaultBands();
    for (std::size_t index = bands.size(); index < defaults.size(); ++index) bands.push_back(defaults[index]);
    return bands;
}

EQBandState EQBandState::fromJson(const nlohmann::json& json) {
    support::requireObject(json, "band");
    // C++ doesn't fix the order in which these arguments are evaluated, so with several bad keys
    // it is open which one the error names.
    return EQBandState(support::requireInt64(json, "id"), support::requireDouble(json, "frequencyHz"),
                       support::requireDouble(json, "gainDb"), support::requireDouble(json, "q"));
}

nlohmann::ordered_json EQBandState::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id;
    support::putDouble(json, "frequencyHz", frequencyHz);
    support::putDouble(json, "gainDb", gainDb);
    support::putDouble(json, "q", q);
    return json;
}

}  // namespace sorvane
