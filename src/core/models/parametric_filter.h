// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One filter of a parametric EQ: its shape, frequency, gain and Q.
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/support/raw_value.h"

namespace sorvane {

struct ParametricFilterSpec {
    enum class Shape {
        peaking,
        lowShelf,
        highShelf
    };

    Shape shape = Shape::peaking;
    double frequencyHz = 0.0;
    double gainDb = 0.0;
    double q = 0.0;

    ParametricFilterSpec() = default;
    // Throws std::invalid_argument when a number is not finite; nothing is clamped.
    ParametricFilterSpec(Shape shape, double frequencyHz, double gainDb, double q);

    // All four keys are required; "shape" is one of the raw values, case-sensitive. Throws support::JsonError.
    static ParametricFilterSpec fromJson(const nlohmann::json& json);
    // Throws support::JsonError when a number is not finite.
    nlohmann::ordered_json toJson() const;

    // A JSON array of filter objects; one failing element fails the whole array.
    static std::vector<ParametricFilterSpec> arrayFromJson(const nlohmann::json& json);
    static nlohmann::ordered_json arrayToJson(const std::vector<ParametricFilterSpec>& filters);

    friend bool operator==(const ParametricFilterSpec&, const ParametricFilterSpec&) = default;
};

std::string_view rawValue(ParametricFilterSpec::Shape shape);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<ParametricFilterSpec::Shape> fromRawValue<ParametricFilterSpec::Shape>(std::string_view text);
}  // namespace sorvane::support
