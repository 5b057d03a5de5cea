// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decoded catalog index file: the catalog's length in bytes, the entry count and the entries.
#include "core/profiles/index_entry.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sorvane {

struct IndexFile {
    std::int64_t catalogBytes = 0;
    std::int64_t count = 0;
    std::vector<IndexEntry> entries;

    // Decodes the index JSON; no value when it is not valid JSON, a required key is missing or null,
    // or a value has the wrong type (a number with a fraction where an integer belongs included).
    // Keys that are not part of the format are ignored.
    // The builder's compact layout is read by a fast path; any other text by the general JSON reader.
    static std::optional<IndexFile> decode(std::string_view json);
    // The general JSON reader alone, for text of any layout.
    static std::optional<IndexFile> decodeAnyLayout(std::string_view json);

    bool operator==(const IndexFile&) const = default;
};

}  // namespace sorvane
