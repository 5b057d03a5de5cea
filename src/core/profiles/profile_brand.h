// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Derives a headphone's brand from its model name, the brand's two-letter monogram, and the fixed
// ranking of well-known brands.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvane::profile_brand {

// Brand names in rank order: position 0 ranks highest.
inline constexpr std::array<std::string_view, 26> popularBrands = {
    "Sony",         "Sennheiser", "Bose",  "Apple",          "Samsung",   "Beats",          "Audio-Technica",
    "Beyerdynamic", "AKG",        "JBL",   "HiFiMan",        "Focal",     "Shure",          "Bowers & Wilkins",
    "Grado",        "Moondrop",   "KZ",    "FiiO",           "64 Audio",  "Campfire Audio", "Final Audio",
    "DUNU",         "Nothing",    "Jabra", "Bang & Olufsen", "Skullcandy"};

std::string brand(std::string_view modelName);
std::string monogram(std::string_view brandName);
bool isPopular(std::string_view brandName);

// Position of the first popular brand equal to `brandName` ignoring case (locale-independent), or
// ProfileBrandGroup::notPopularRank when there is none.
std::int64_t popularRank(std::string_view brandName);

}  // namespace sorvane::profile_brand
