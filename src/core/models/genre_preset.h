// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The listening style chosen for a route: its stored raw value, the names shown to the user and the
// per-band Q vector that shapes the ten-band EQ for that style.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/support/raw_value.h"

namespace sorvane {

enum class GenrePreset {
    flat,
    reference,
    edm,
    hipHop,
    rock,
    pop,
    vocal,
    acoustic,
    classical,
    trap
};

// The ten presets in declaration order.
inline constexpr std::array<GenrePreset, 10> allGenrePresets{
    GenrePreset::flat, GenrePreset::reference, GenrePreset::edm,      GenrePreset::hipHop,    GenrePreset::rock,
    GenrePreset::pop,  GenrePreset::vocal,     GenrePreset::acoustic, GenrePreset::classical, GenrePreset::trap};

// The stored text, equal to the case name ("hipHop"); also the preset's identity in lists.
std::string_view rawValue(GenrePreset preset);
// The fixed English name ("Trap / Phonk").
std::string_view displayName(GenrePreset preset);
// displayName in upper case by the locale-independent Unicode mapping ("TRAP / PHONK").
std::string shortLabel(GenrePreset preset);
// A new ten-entry array of Q values, one per band in layout order.
std::vector<double> qVector(GenrePreset preset);
// The preset for a music player's genre name, by keywords in the lower-cased name; `flat` when none matches.
GenrePreset fromMusicAppGenre(std::string_view genre);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<GenrePreset> fromRawValue<GenrePreset>(std::string_view text);
}  // namespace sorvane::support
