// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace sorvane::support {
namespace {

// Ill-formed bytes become U+FFFD here, so the case and trimming functions return valid UTF-8 even
// for damaged input.
icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

bool isHorizontalWhitespace(UChar32 c) {
    // The tab is tested by itself because Unicode classes it as a control character. The space
    // separators include the no-break space, U+00A0; line breaks are not among them.
    return c == u'\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

bool isWhitespaceOrNewline(UChar32 c) {
    return u_isUWhiteSpace(c);
}

template <class IsTrimmed>
std::string trimmedWhere(std::string_view text, IsTrimmed isTrimmed) {
    icu::UnicodeString unicode = fromUtf8(text);
    int32_t start = 0;
    int32_t end = unicode.length();
    while (start < end && isTrimmed(unicode.char32At(start))) start = unicode.moveIndex32(start, 1);
    // Steps back by whole code points, so a surrogate pair is never split. Text made up of trimmed
    // characters leaves start equal to end and gives an empty result.
    while (end > start) {
        int32_t previous = unicode.moveIndex32(end, -1);
        if (!isTrimmed(unicode.char32At(previous))) break;
        end = previous;
    }
    // The temporary substring only aliases the buffer of `unicode`, so it is converted while that
    // is still alive.
    return toUtf8(unicode.tempSubStringBetween(start, end));
}

}  // namespace

std::string upperCased(std::string_view text) {
    icu::UnicodeString unicode = fromUtf8(text);
    // The root locale keeps the result independent of the user's language: under Turkish rules "i"
    // would become a dotted capital. The length can change, as "ß" becomes "SS".
    unicode.toUpper(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::string lowerCased(std::string_view text) {
    icu::UnicodeString unicode = fromUtf8(text);
    unicode.toLower(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::string canonicallyNormalized(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    // The instance is shared and owned by ICU, so it must not be deleted. On failure the text is
    // returned unnormalized; on success "e" followed by U+0301 becomes the single "é".
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString normalized = nfc->normalize(fromUtf8(text), status);
    if (U_FAILURE(status)) return std::string(text);
    return toUtf8(normalized);
}

std::string trimmedHorizontalWhitespace(std::string_view text) {
    return trimmedWhere(text, isHorizontalWhitespace);
}

std::string trimmedWhitespaceAndNewlines(std::string_view text) {
    return trimmedWhere(text, isWhitespaceOrNewline);
}

bool isValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int64_t>(text.size());
    int64_t at = 0;
    while (at < length) {
        UChar32 c = 0;
        // Advances `at` past the sequence and sets `c` negative when it is ill-formed. A NUL byte
        // decodes to 0 and is accepted.
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string validUtf8(std::string_view text) {
    // Valid text is returned byte for byte; only ill-formed text goes through the replacing
    // conversion.
    return isValidUtf8(text) ? std::string(text) : toUtf8(fromUtf8(text));
}

std::optional<std::string> optionalValidUtf8(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return validUtf8(std::string_view(*text));
}

std::string utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    icu::UnicodeString text;
    // Takes whole pairs only, so an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // The little-endian bytes 41 00 give (0x00 << 8) | 0x41, the letter "A". Units are
        // appended singly, and two surrogates in a row form one character when converted.
        text.append(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    return toUtf8(text);
}

std::string decodedByByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return utf8FromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return utf8FromUtf16(bytes.substr(2), true);
    // Only the mark is removed. UTF-8 and unmarked bytes are returned unchecked, so a caller that
    // needs valid text must still pass them through validUtf8().
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return std::string(bytes);
}

}  // namespace sorvane::support
