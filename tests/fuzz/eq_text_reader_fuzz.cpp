// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes through the parametric-EQ text reader. Whatever it accepts must
// be a non-empty list of at most the capped number of finite filters with positive frequency and Q,
// with gains and preamp inside the bound.
#include "core/io/auto_eq_parser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const sorvane::ImportedEQ eq = sorvane::AutoEqParser::parseParametric(text, "fuzz");
        using sorvane::AutoEqParser::maxFilters;
        using sorvane::AutoEqParser::maxGainDb;
        if (eq.filters.empty() || eq.filters.size() > static_cast<std::size_t>(maxFilters) ||
            !(std::fabs(eq.preampDb) <= maxGainDb)) {
            std::abort();
        }
        for (const sorvane::ParametricFilterSpec& filter : eq.filters) {
            if (!(filter.frequencyHz > 0) || !(filter.q > 0) || !std::isfinite(filter.frequencyHz) ||
                !(std::fabs(filter.gainDb) <= maxGainDb) || !std::isfinite(filter.q)) {
                std::abort();
            }
        }
    } catch (const sorvane::AutoEqParser::ParseError&) {}
    return 0;
}
