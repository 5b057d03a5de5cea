// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Locale-independent Unicode text services over UTF-8 strings (case mapping, normalisation, trimming),
// built on ICU. Invalid UTF-8 is treated as U+FFFD.
#include <optional>
#include <string>
#include <string_view>

namespace sorvane::support {

// Default (root-locale) Unicode upper- and lower-casing.
std::string upperCased(std::string_view text);
std::string lowerCased(std::string_view text);
// Canonical composition (NFC).
std::string canonicallyNormalized(std::string_view text);
// `text` without leading and trailing horizontal white space (space separators and the tab; line breaks stay).
std::string trimmedHorizontalWhitespace(std::string_view text);
// `text` without leading and trailing white space of any kind, line breaks included (Unicode White_Space).
std::string trimmedWhitespaceAndNewlines(std::string_view text);
// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);
// `text` unchanged when it is valid UTF-8, otherwise with each ill-formed sequence replaced by U+FFFD.
// For text that enters a record from outside (file names, tags), so no document fails to save over it.
std::string validUtf8(std::string_view text);
std::optional<std::string> optionalValidUtf8(const std::optional<std::string>& text);
// UTF-16 bytes (no byte-order mark) of the given byte order as UTF-8; an unpaired surrogate becomes
// U+FFFD and an odd last byte is dropped.
std::string utf8FromUtf16(std::string_view bytes, bool bigEndian);
// The bytes of a text file decoded by its byte-order mark: UTF-16 of either byte order when it starts
// with that mark, otherwise the bytes as they are without a UTF-8 mark (still to be checked as UTF-8).
std::string decodedByByteOrderMark(std::string_view bytes);

}  // namespace sorvane::support
