// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One saved sound setting under a user-chosen name: ten band gains, genre, optional correction
// profile, output trim and an optional parametric EQ.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/models/genre_preset.h"
#include "core/models/parametric_filter.h"
#include "core/models/ten_band_layout.h"
#include "core/support/date.h"
#include "core/support/uuid.h"

namespace sorvane {

struct EQPreset {
    support::Uuid id;
    std::string name;
    support::Date createdAt;
    std::vector<double> bandGains;
    GenrePreset selectedGenre = GenrePreset::flat;
    std::optional<std::string> correctionProfileID;
    double outputTrimDb = 0.0;
    std::vector<ParametricFilterSpec> parametricFilters;
    double parametricPreampDb = 0.0;

    // Throws std::invalid_argument unless `bandGains` holds one finite gain per band and the other
    // numbers are finite.
    EQPreset(support::Uuid id, std::string name, support::Date createdAt, std::vector<double> bandGains,
             GenrePreset selectedGenre, std::optional<std::string> correctionProfileID, double outputTrimDb,
             std::vector<ParametricFilterSpec> parametricFilters, double parametricPreampDb);

    bool hasParametricFilters() const { return !parametricFilters.empty(); }

    // Six strict keys; the two parametric keys never fail (empty filters, preamp 0). Stored band gains
    // are trimmed or padded with 0 dB to one per band. Throws support::JsonError.
    static EQPreset fromJson(const nlohmann::json& json);
    // Throws support::JsonError when a number is not finite.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const EQPreset&, const EQPreset&) = default;
};

}  // namespace sorvane
