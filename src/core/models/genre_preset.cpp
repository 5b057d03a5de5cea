// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/genre_preset.h"

#include "core/models/ten_band_layout.h"
#include "core/support/unicode_text.h"

namespace sorvane {
namespace {

// Holds the fixed data of the genre presets and finds a preset from a stored name or a music
// player's genre text. The stored name, display name and Q vector come from one table row per
// preset, which info() picks by the enum value. Genre text takes another path: it is lower-cased
// and searched for keywords, row by row, and ends at flat when nothing matches.
struct GenrePresetInfo {
    std::string_view rawValue;
    std::string_view displayName;
    std::array<double, 10> qVector;
};

constexpr double kSqrt2 = TenBandLayout::octaveCleanQ;

// The enum value is the row index, so the rows must stand in the order of the enum declaration:
// rock is the fifth case, has value 4 and reads the fifth row. Inserting or moving a case in only
// one of the two places gives presets the names and Q values of others.
const GenrePresetInfo& info(GenrePreset preset) {
    static const std::array<GenrePresetInfo, 10> table{{
        {"flat", "Flat", {kSqrt2, kSqrt2, kSqrt2, kSqrt2, kSqrt2, kSqrt2, kSqrt2, kSqrt2, kSqrt2, kSqrt2}},
        {"reference", "Reference", {0.707, 0.707, 0.707, 0.707, 0.707, 0.707, 0.707, 0.707, 0.707, 0.707}},
        {"edm", "EDM", {0.7, 0.7, 0.7, 1.0, 1.414, 1.414, 1.414, 1.414, 1.0, 0.7}},
        {"hipHop", "Hip-Hop", {0.7, 0.7, 0.85, 1.0, 1.414, 1.414, 1.0, 1.0, 1.0, 0.7}},
        {"rock", "Rock", {1.0, 1.0, 1.0, 1.0, 1.2, 1.5, 1.5, 1.2, 1.0, 1.0}},
        {"pop", "Pop", {1.414, 1.414, 1.0, 1.0, 1.0, 1.414, 1.414, 1.5, 1.414, 1.414}},
        {"vocal", "Vocal", {1.414, 1.414, 1.0, 1.0, 2.0, 1.414, 1.414, 1.5, 1.414, 1.414}},
        {"acoustic", "Acoustic", {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}},
        {"classical", "Classical", {0.707, 0.707, 0.707, 0.707, 0.707, 0.707, 0.707, 0.707, 0.707, 0.707}},
        {"trap", "Trap / Phonk", {0.7, 0.7, 0.85, 1.2, 1.414, 1.414, 1.0, 1.0, 0.85, 0.7}},
    }};
    return table[static_cast<std::size_t>(preset)];
}

struct GenreKeywordRow {
    std::array<std::string_view, 5> keywords;  // empty entries unused
    GenrePreset preset;
};

// Tested in order; the first row with a keyword inside the name wins ("Pop Punk" is rock).
constexpr std::array<GenreKeywordRow, 9> kGenreKeywordRows{{
    {{"phonk", "trap", "drill"}, GenrePreset::trap},
    {{"rap", "hip-hop", "hip hop"}, GenrePreset::hipHop},
    {{"electronic", "dance", "edm", "house", "techno"}, GenrePreset::edm},
    {{"classical", "opera"}, GenrePreset::classical},
    {{"jazz", "blues"}, GenrePreset::reference},
    {{"acoustic", "folk", "country"}, GenrePreset::acoustic},
    {{"spoken", "audiobook", "podcast"}, GenrePreset::vocal},
    {{"rock", "metal", "punk"}, GenrePreset::rock},
    {{"pop", "r&b", "soul"}, GenrePreset::pop},
}};

}  // namespace

// The view points at a string literal in the table, so it stays valid for the whole run.
std::string_view rawValue(GenrePreset preset) {
    return info(preset).rawValue;
}

std::string_view displayName(GenrePreset preset) {
    return info(preset).displayName;
}

std::string shortLabel(GenrePreset preset) {
    return support::upperCased(displayName(preset));
}

std::vector<double> qVector(GenrePreset preset) {
    const auto& values = info(preset).qVector;
    return std::vector<double>(values.begin(), values.end());
}

GenrePreset fromMusicAppGenre(std::string_view genre) {
    const std::string name = support::lowerCased(genre);
    // Row order settles overlaps. "Trap" also contains "rap", but the trap row is tested before
    // the hip-hop row; "Folk Rock" stops at acoustic before rock is tried.
    for (const auto& row : kGenreKeywordRows) {
        for (std::string_view keyword : row.keywords) {
            // The empty check is needed because find with an empty keyword succeeds at position 0,
            // so an unused entry would match every name.
            if (!keyword.empty() && name.find(keyword) != std::string::npos) return row.preset;
        }
    }
    return GenrePreset::flat;
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<GenrePreset> fromRawValue<GenrePreset>(std::string_view text) {
    // The candidates come from allGenrePresets, so a new preset has to be added there as well as
    // to the enum and the table.
    return matchRawValue(allGenrePresets, text);
}
}  // namespace sorvane::support
