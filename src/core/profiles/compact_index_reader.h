// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fast reader of the catalog index in the layout the catalog builder writes (fixed key order, strings
// without escapes, integers without fraction or exponent).
#include "core/profiles/index_file.h"

#include <optional>
#include <string_view>

namespace sorvane::compact_index_reader {

// Accepts only text whose meaning as JSON is unambiguous, and gives no value for anything else, which
// then goes to the general JSON reader.
std::optional<IndexFile> read(std::string_view json);

}  // namespace sorvane::compact_index_reader
