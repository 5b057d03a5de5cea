// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One profile of the catalog index: identifier, model name, provider, wear text and the byte range
// of the profile's JSON object inside the catalog file.
#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

struct IndexEntry {
    std::string i;                 // the profile's identifier
    std::string m;                 // model name shown in lists
    std::optional<std::string> p;  // measurement provider
    std::optional<std::string> w;  // wear style text, used as search text only
    std::int64_t o = 0;            // byte offset from the first byte of the catalog file
    std::int64_t l = 0;            // byte length of the profile's object

    bool operator==(const IndexEntry&) const = default;
};

}  // namespace sorvane
