// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads AutoEq and EqualizerAPO parametric-EQ text ("Preamp: -6.7 dB",
// "Filter 1: ON LSC Fc 105 Hz Gain 12.2 dB Q 0.70") into an ImportedEQ. Touches no file.
#include "core/io/auto_eq_parse_error.h"
#include "core/io/imported_eq.h"

#include <string>
#include <string_view>

namespace sorvane::AutoEqParser {

// The most filters one import keeps: the render chain runs every one of them on every sample, and at
// this count a stereo route stays far inside its block's time (see the imported EQ filter benchmark).
inline constexpr int maxFilters = 64;
// Filter gains and the preamp are held to this many dB either way.
inline constexpr double maxGainDb = 30.0;

// Returns the preamp (0 without a readable preamp line, the last one wins) and the accepted filter
// lines in order, at most maxFilters of them (later ones are dropped). Lines that cannot be read are
// skipped, as are lines with a non-finite number or a frequency or Q that is not above zero. Gains
// and the preamp are clamped to ±maxGainDb. The text is UTF-8, or UTF-16 of either byte order when it
// starts with that byte-order mark; a UTF-8 byte-order mark is ignored. Invalid UTF-8 in the model
// name becomes U+FFFD. Throws ParseError::noFiltersFound when no filter line is accepted. Pure and
// callable from any thread.
ImportedEQ parseParametric(std::string_view text, const std::string& modelName);

}  // namespace sorvane::AutoEqParser
