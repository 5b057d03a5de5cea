/*
 * Checks that text is well-formed UTF-8 by decoding one code point after another with ICU and
 * stopping at the first that comes back negative.
 */
#include "core/lyrics/utf8_text.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace sorvane::utf8_text {

bool isValid(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t index = 0;
    while (index < length) {
        UChar32 codePoint = 0;
        U8_NEXT(bytes, index, length, codePoint);
        if (codePoint < 0) return false;
    }
    return true;
}

}  // namespace sorvane::utf8_text
