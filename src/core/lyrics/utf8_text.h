#pragma once
// Small UTF-8 facts the lyrics readers need: validity, and the code point at a byte position.
#include <string_view>

namespace sorvane::utf8_text {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValid(std::string_view text);

}  // namespace sorvane::utf8_text
