// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Locale-independent number formatting: the same text whatever the user's locale.
#include <string>

namespace sorvane::support {

// Formats `value` with `decimals` digits after the point, as C-locale printf("%.Nf") does.
std::string formatFixed(double value, int decimals);

// Parses a whole C-locale decimal number ("-6.1", "1e3"); nullopt-like failure is reported by
// returning false. Leading or trailing white space, "inf", "nan" and out-of-range values are refused.
bool parseDouble(const std::string& text, double& out);

}  // namespace sorvane::support
