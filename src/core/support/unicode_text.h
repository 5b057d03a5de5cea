#pragma once
// Locale-independent Unicode text services over UTF-8 strings (case mapping, normalisation, trimming),
// built on ICU. Invalid UTF-8 is treated as U+FFFD.
#include <string>
#include <string_view>

namespace sorvane::support {

// Default (root-locale) Unicode upper- and lower-casing.
std::string upperCased(std::string_view text);
std::string lowerCased(std::string_view text);
// Canonical composition (NFC).
std::string canonicallyNormalized(std::string_view text);
// Orders by the Unicode scalar values of the NFC forms; negative, zero or positive like strcmp.
int compareCanonically(std::string_view a, std::string_view b);
// `text` without leading and trailing horizontal white space (space separators and the tab; line breaks stay).
std::string trimmedHorizontalWhitespace(std::string_view text);

}  // namespace sorvane::support
