// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ordering of dotted version texts and the "is the feed's build newer than mine" test.
#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvane {

struct VersionCompare {
    enum class Order {
        ascending,  // the first is older
        same,
        descending  // the first is newer
    };

    // Components split at ".", empty ones dropped, the shorter side padded with "0"; two numeric
    // components compare as numbers, anything else as plain text.
    static Order compare(std::string_view first, std::string_view second);
    // Both builds known: only the builds decide. Otherwise the short versions do.
    static bool isNewer(std::string_view feedShort, std::optional<std::int64_t> feedBuild,
                        std::string_view currentShort, std::optional<std::int64_t> currentBuild);
    // A decimal 64-bit integer: optional "+" or "-", then digits only; no value on overflow or blanks.
    static std::optional<std::int64_t> parseInteger(std::string_view text);
};

}  // namespace sorvane
