// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/parametric_filter.h"

#include <string>

#include "core/support/json_helpers.h"

namespace sorvane {

// Validates filter parameters and converts single filters and whole lists to and from JSON.
// Reading goes through this constructor, so a filter from JSON meets the same finite-number rule
// as one built in code. The array functions apply the single-filter ones to each element and keep
// the order. The shape travels as text, with rawValue() as the one source of its spelling.
ParametricFilterSpec::ParametricFilterSpec(Shape shape, double frequencyHz, double gainDb, double q)
    : shape(shape),
      frequencyHz(support::requireFinite(frequencyHz, "frequencyHz")),
      gainDb(support::requireFinite(gainDb, "gainDb")),
      q(support::requireFinite(q, "q")) {}

ParametricFilterSpec ParametricFilterSpec::fromJson(const nlohmann::json& json) {
    support::requireObject(json, "filter");
    return ParametricFilterSpec(support::requireRawValue<Shape>(json, "shape"),
                                support::requireDouble(json, "frequencyHz"), support::requireDouble(json, "gainDb"),
                                support::requireDouble(json, "q"));
}

// The fields are public and may have changed since construction, so the numbers are checked again
// on the way out.
nlohmann::ordered_json ParametricFilterSpec::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["shape"] = std::string(rawValue(shape));
    support::putDouble(json, "frequencyHz", frequencyHz);
    support::putDouble(json, "gainDb", gainDb);
    support::putDouble(json, "q", q);
    return json;
}

std::vector<ParametricFilterSpec> ParametricFilterSpec::arrayFromJson(const nlohmann::json& json) {
    if (!json.is_array()) throw support::JsonError("filters: expected an array");
    std::vector<ParametricFilterSpec> filters;
    filters.reserve(json.size());
    // An exception from one element discards the filters read so far, so the caller never sees a
    // partial list. An empty array gives an empty list.
    for (const auto& element : json) filters.push_back(fromJson(element));
    return filters;
}

nlohmann::ordered_json ParametricFilterSpec::arrayToJson(const std::vector<ParametricFilterSpec>& filters) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& filter : filters) array.push_back(filter.toJson());
    return array;
}

std::string_view rawValue(ParametricFilterSpec::Shape shape) {
    switch (shape) {
        case ParametricFilterSpec::Shape::peaking:
            return "peaking";
        case ParametricFilterSpec::Shape::lowShelf:
            return "lowShelf";
        case ParametricFilterSpec::Shape::highShelf:
            return "highShelf";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "peaking";
}

}  // namespace sorvane

namespace sorvane::support {
// Compares against rawValue() instead of repeating the strings, so both directions stay in step.
// The match is exact: "lowshelf" gives no value.
template <>
std::optional<ParametricFilterSpec::Shape> fromRawValue<ParametricFilterSpec::Shape>(std::string_view text) {
    using Shape = ParametricFilterSpec::Shape;
    // A new shape must be added here too, or it could be written but not read back.
    for (Shape shape : {Shape::peaking, Shape::lowShelf, Shape::highShelf}) {
        if (rawValue(shape) == text) return shape;
    }
    return std::nullopt;
}
}  // namespace sorvane::support
