// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One correction for one headphone model: a preamp and parametric filters, with the model's name,
// the source of the measurement and how the headphone is worn.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/models/headphone_wear_style.h"
#include "core/models/parametric_filter.h"
#include "core/support/date.h"
#include "core/support/raw_value.h"

namespace sorvane {

struct HeadphoneProfile {
    enum class ProfileType {
        fixedBand,
        parametric
    };

    std::string id;
    std::string modelName;
    std::string sourceProject;
    std::optional<std::string> measurementProvider;
    ProfileType type = ProfileType::parametric;
    double preampDb = 0.0;
    std::vector<ParametricFilterSpec> filters;
    std::optional<std::string> sourceURL;
    std::optional<support::Date> downloadTimestamp;
    std::optional<HeadphoneWearStyle> wearStyle;
    bool isFeatured = false;

    HeadphoneProfile() = default;
    // Throws std::invalid_argument when `preampDb` is not finite.
    HeadphoneProfile(std::string id, std::string modelName, std::string sourceProject,
                     std::optional<std::string> measurementProvider, ProfileType type, double preampDb,
                     std::vector<ParametricFilterSpec> filters, std::optional<std::string> sourceURL,
                     std::optional<support::Date> downloadTimestamp, std::optional<HeadphoneWearStyle> wearStyle,
                     bool isFeatured);

    // Strict except the four optional keys (absent or null → no value). Throws support::JsonError.
    static HeadphoneProfile fromJson(const nlohmann::json& json);
    // Optional keys only when present. Throws support::JsonError when a number is not finite.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const HeadphoneProfile&, const HeadphoneProfile&) = default;
};

std::string_view rawValue(HeadphoneProfile::ProfileType type);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<HeadphoneProfile::ProfileType> fromRawValue<HeadphoneProfile::ProfileType>(std::string_view text);
}  // namespace sorvane::support
