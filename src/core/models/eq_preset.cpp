// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/eq_preset.h"

#include <stdexcept>

#include "core/support/json_helpers.h"
#include "core/support/unicode_text.h"

namespace sorvane {

// Builds a saved sound preset and converts it to and from JSON. The constructor is the strict
// gate: it cleans the text to valid UTF-8 and refuses wrong counts and non-finite numbers.
// fromJson repairs what may be repaired, namely the band count and the two parametric keys, before
// it calls the constructor, and toJson leaves the parametric keys out of presets without filters.
EQPreset::EQPreset(support::Uuid id, std::string name, support::Date createdAt, std::vector<double> bandGains,
                   GenrePreset selectedGenre, std::optional<std::string> correctionProfileID, double outputTrimDb,
                   std::vector<ParametricFilterSpec> parametricFilters, double parametricPreampDb)
    : id(id),
      name(support::validUtf8(name)),
      createdAt(createdAt),
      bandGains(std::move(bandGains)),
      selectedGenre(selectedGenre),
      correctionProfileID(support::optionalValidUtf8(correctionProfileID)),
      outputTrimDb(support::requireFinite(outputTrimDb, "outputTrimDb")),
      parametricFilters(std::move(parametricFilters)),
      parametricPreampDb(support::requireFinite(parametricPreampDb, "parametricPreampDb")) {
    // The parameter has the same name as the member and has already been moved from, so plain
    // bandGains would test the emptied parameter. this-> reaches the stored gains.
    if (this->bandGains.size() != TenBandLayout::bandCount()) {
        throw std::invalid_argument("bandGains: expected one gain per band");
    }
    for (double gain : this->bandGains) support::requireFinite(gain, "bandGains");
}

EQPreset EQPreset::fromJson(const nlohmann::json& json) {
    using support::Json;
    support::requireObject(json, "preset");
    // The keys are read into locals one after another, so with several bad keys the first in this
    // order decides the error.
    support::Uuid id = support::requireUuid(json, "id");
    std::string name = support::requireString(json, "name");
    support::Date createdAt = support::requireDate(json, "createdAt");
    // Fitting has to come before the constructor, which rejects any other count. A stored list of
    // 8 gains gets two 0 dB entries and passes; one of 12 loses its last two.
    std::vector<double> bandGains = TenBandLayout::fittedToBands(support::requireDoubleArray(json, "bandGains"));
    GenrePreset genre = support::requireRawValue<GenrePreset>(json, "selectedGenre");
    std::optional<std::string> correctionProfileID = support::optionalString(json, "correctionProfileID");
    double outputTrimDb = support::requireDouble(json, "outputTrimDb");
    // The two parametric keys are read independently: an unreadable filter list becomes empty
    // while a readable preamp beside it is kept.
    auto filters = support::lenient(json, "parametricFilters",
                                    [](const Json& v) { return ParametricFilterSpec::arrayFromJson(v); });
    auto preamp = support::lenient(json, "parametricPreampDb",
                                   [](const Json& v) { return support::asDouble(v, "parametricPreampDb"); });
    return EQPreset(id, std::move(name), createdAt, std::move(bandGains), genre, std::move(correctionProfileID),
                    outputTrimDb, filters.value_or(std::vector<ParametricFilterSpec>{}), preamp.value_or(0.0));
}

nlohmann::ordered_json EQPreset::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["id"] = id.toString();
    json["name"] = name;
    support::putDate(json, "createdAt", createdAt);
    support::putDoubleArray(json, "bandGains", bandGains);
    json["selectedGenre"] = std::string(rawValue(selectedGenre));
    support::putOptionalString(json, "correctionProfileID", correctionProfileID);
    support::putDouble(json, "outputTrimDb", outputTrimDb);
    // The preamp is written only together with filters. A preset with no filters and a preamp of
    // -6 dB is stored without either key and reads back with a preamp of 0.
    if (hasParametricFilters()) {
        json["parametricFilters"] = ParametricFilterSpec::arrayToJson(parametricFilters);
        support::putDouble(json, "parametricPreampDb", parametricPreampDb);
    }
    return json;
}

}  // namespace sorvane
