// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns an AutoEq or EqualizerAPO parametric-EQ text file the user picked into a new EQ preset.
#include <cstddef>
#include <filesystem>

#include "core/models/eq_preset.h"
#include "core/support/date.h"

namespace sorvane::EQFileImport {

// Larger files are refused unread: no EQ text comes anywhere near this.
inline constexpr std::size_t maxFileBytes = 1024 * 1024;
// Filters outside the audible band are left out; the parser has already bounded their gains.
inline constexpr double minFilterFrequencyHz = 20.0;
inline constexpr double maxFilterFrequencyHz = 20000.0;
// The output trim an imported preset starts with, leaving headroom for the filters' boosts.
inline constexpr double importedTrimDb = -3.0;

// Reads `file` and builds a preset named after the file without its extension: ten 0 dB bands, genre
// flat, no correction, importedTrimDb, the file's preamp and its filters with a finite frequency
// within minFilterFrequencyHz…maxFilterFrequencyHz and a Q the filter design accepts. Throws
// std::system_error when the file cannot be read, is larger than maxFileBytes (file_too_large) or is
// neither UTF-8 nor UTF-16 with a byte-order mark (illegal_byte_sequence), and AutoEqParser::ParseError when no usable filter is left.
EQPreset importEQFile(const std::filesystem::path& file, support::Date createdAt);

}  // namespace sorvane::EQFileImport
