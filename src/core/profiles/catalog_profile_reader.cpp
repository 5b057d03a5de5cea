// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/catalog_profile_reader.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "core/support/lenient_json.h"

namespace sorvane {
namespace {

std::optional<HeadphoneProfile> decoded(const nlohmann::json& json) {
    try {
        return HeadphoneProfile::fromJson(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Whether an object opening at `position` may be a profile: the last character before it, white
// space aside, opens the array or separates two of its elements.
bool startsAnElement(std::string_view text, std::size_t position) {
    while (position > 0 && isSpace(text[position - 1])) --position;
    return position > 0 && (text[position - 1] == '[' || text[position - 1] == ',');
}

// The profiles of a catalog whose structure is damaged. An object nested in a profile (a filter)
// also follows a bracket or comma; the profile decoder refuses it, and the search goes on from the
// next brace. Once a profile is found, the search goes on after its end.
std::vector<HeadphoneProfile> salvaged(std::string_view text) {
    std::vector<HeadphoneProfile> profiles;
    std::size_t position = text.find('{');
    while (position != std::string_view::npos) {
        std::size_t next = position + 1;
        if (startsAnElement(text, position)) {
            if (std::optional<std::string_view> object =
                    support::LenientJson::leadingContainer(text.substr(position))) {
                std::optional<nlohmann::json> json = support::LenientJson::parse(*object);
                if (std::optional<HeadphoneProfile> profile = json ? decoded(*json) : std::nullopt) {
                    profiles.push_back(std::move(*profile));
                    next = position + object->size();
                }
            }
        }
        position = text.find('{', next);
    }
    return profiles;
}

}  // namespace

std::vector<HeadphoneProfile> CatalogProfileReader::read(std::string_view text) {
    const nlohmann::json array = nlohmann::json::parse(text, nullptr, false);
    if (!array.is_array()) return salvaged(text);
    std::vector<HeadphoneProfile> profiles;
    profiles.reserve(array.size());
    for (const nlohmann::json& element : array) {
        if (std::optional<HeadphoneProfile> profile = decoded(element)) profiles.push_back(std::move(*profile));
    }
    return profiles;
}

}  // namespace sorvane
