// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unicode text services of the catalog (ICU): grapheme clusters, case-insensitive equality, case- and
// diacritic-insensitive folding and localized case-insensitive ordering.
#include <string>
#include <string_view>
#include <vector>

// Trimming and case mapping are in core/support/unicode_text.h.
namespace sorvane::catalog_text {

// The user-perceived characters (extended grapheme clusters) of the text, in order.
std::vector<std::string> graphemes(std::string_view text);

// Whether the grapheme's first code point has the Unicode letter or number property.
bool isLetterOrNumber(std::string_view grapheme);

// Locale-independent case-insensitive equality (full Unicode case folding).
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// Removes the distinctions of letter case and diacritical marks as the current locale defines them;
// the result is in composed normal form, so canonically equivalent inputs fold alike.
std::string fold(std::string_view text);

// Sort key for ascending order under the current locale's case-insensitive collation: comparing two
// keys as byte strings orders their texts as a localized case-insensitive comparison does.
std::string caseInsensitiveSortKey(std::string_view text);

}  // namespace sorvane::catalog_text
