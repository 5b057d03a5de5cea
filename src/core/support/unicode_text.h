#pragma once
// Locale-independent Unicode text services over UTF-8 strings (case mapping, normalisation, trimming),
// built on ICU. Invalid UTF-8 is treated as U+FFFD.
#include <string>
#include <string_view>

namespace sorvane::support {

// `text` with every ill-formed UTF-8 sequence replaced by U+FFFD; well-formed text is unchanged.
std::string validUtf8(std::string_view text);
// Default (root-locale) Unicode upper- and lower-casing.
std::string upperCased(std::string_view text);
std::string lowerCased(std::string_view text);
// Canonical composition (NFC).
std::string canonicallyNormalized(std::string_view text);
// `text` without leading and trailing horizontal white space (space separators and the tab; line breaks stay).
std::string trimmedHorizontalWhitespace(std::string_view text);

}  // namespace sorvane::support
