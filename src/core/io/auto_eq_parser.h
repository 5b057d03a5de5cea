#pragma once
// Reads AutoEq and EqualizerAPO parametric-EQ text ("Preamp: -6.7 dB",
// "Filter 1: ON LSC Fc 105 Hz Gain 12.2 dB Q 0.70") into an ImportedEQ. Touches no file.
#include "core/io/auto_eq_parse_error.h"
#include "core/io/imported_eq.h"

#include <string>
#include <string_view>

namespace sorvane::AutoEqParser {

// Returns the preamp (0 without a readable preamp line, the last one wins) and the accepted filter
// lines in order. Lines that cannot be read are skipped, as are lines with a non-finite number or a
// frequency or Q that is not above zero; a leading byte-order mark is ignored. Throws
// ParseError::noFiltersFound when no filter line is accepted. Pure and callable from any thread.
ImportedEQ parseParametric(std::string_view text, const std::string& modelName);

}  // namespace sorvane::AutoEqParser
