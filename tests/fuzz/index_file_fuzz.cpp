// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the catalog index reader's fast path for the builder's layout must read any
// bytes exactly as the general JSON reader does.
#include "core/profiles/index_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    if (sorvane::IndexFile::decode(json) != sorvane::IndexFile::decodeAnyLayout(json)) std::abort();
    return 0;
}
