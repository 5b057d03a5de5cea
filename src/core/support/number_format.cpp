// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace sorvane::support {

std::string formatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 17) decimals = 17;
    char buffer[64];
    // std::to_chars never consults the locale.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return std::string(buffer, result.ptr);
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars refuses a leading plus sign but, once it is skipped, would read a minus sign after it.
    if (*begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return false;
    }
    double value = 0;
    auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace sorvane::support
