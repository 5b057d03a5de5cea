// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/catalog_text.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstring>
#include <memory>

namespace sorvane::catalog_text {
namespace {

// Converts UTF-8 input to ICU's UTF-16 strings, does the Unicode work there and returns UTF-8 or,
// for sort keys, raw bytes. The break iterator and the collator are built once per thread and
// reused, because both are costly to create and the iterator carries a current text and position.
// A thread's collator therefore keeps the locale found at its first use, while fold asks for the
// default locale on each call. When ICU's normalizers or collator are unavailable, fold returns
// its input and sort keys fall back to case-folded text.
icu::UnicodeString toUnicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool currentLocaleUsesDotlessI() {
    const char* language = icu::Locale::getDefault().getLanguage();
    return std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0;
}

icu::BreakIterator& characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return *iterator;
}

// The C and POSIX locales map to ICU's en_US_POSIX, whose collation orders by code point and so
// tells letter cases apart; they get the root collation, like every locale without its own rules.
icu::Locale collationLocale() {
    const icu::Locale& current = icu::Locale::getDefault();
    return std::strcmp(current.getVariant(), "POSIX") == 0 ? icu::Locale::getRoot() : current;
}

icu::Collator* caseInsensitiveCollator() {
    thread_local std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(collationLocale(), status));
        if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
        // Secondary strength ignores case but still compares accents: "resume" equals "RESUME" and
        // differs from "résumé".
        made->setStrength(icu::Collator::SECONDARY);
        return made;
    }();
    return collator.get();
}

}  // namespace

std::vector<std::string> graphemes(std::string_view text) {
    icu::UnicodeString unicode = toUnicode(text);
    std::vector<std::string> result;
    icu::BreakIterator& breaks = characterBreaks();
    // The iterator works on this string without owning it, so the string has to outlive the loop.
    // Boundaries are UTF-16 positions: "e", U+0301, "x" gives 0, 2 and 3, hence two clusters.
    breaks.setText(unicode);
    int32_t start = breaks.first();
    for (int32_t end = breaks.next(); end != icu::BreakIterator::DONE; start = end, end = breaks.next()) {
        result.push_back(toUtf8(unicode.tempSubStringBetween(start, end)));
    }
    return result;
}

bool isLetterOrNumber(std::string_view grapheme) {
    icu::UnicodeString unicode = toUnicode(grapheme);
    if (unicode.isEmpty()) return false;
    return (U_GET_GC_MASK(unicode.char32At(0)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// Full folding makes "ß" equal "ss". Nothing is normalized, so a precomposed é and an e with a
// combining accent stay different here, although fold makes them alike.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return toUnicode(a).caseCompare(toUnicode(b), U_FOLD_CASE_DEFAULT) == 0;
}

// Decomposing first splits accents from their letters so they can be dropped one by one: "É"
// becomes E plus U+0301, then E, then e.
std::string fold(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString decomposed = nfd->normalize(toUnicode(text), status);
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString withoutMarks;
    // Steps by whole code points, so a surrogate pair is never split.
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
        UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) withoutMarks.append(c);
    }
    withoutMarks.foldCase(currentLocaleUsesDotlessI() ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    icu::UnicodeString composed = nfc->normalize(withoutMarks, status);
    return U_SUCCESS(status) ? toUtf8(composed) : toUtf8(withoutMarks);
}

std::string caseInsensitiveSortKey(std::string_view text) {
    icu::UnicodeString unicode = toUnicode(text);
    icu::Collator* collator = caseInsensitiveCollator();
    if (collator == nullptr) return toUtf8(unicode.foldCase());
    std::string key(64, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(key.data());
    // ICU returns the length the key needs, terminator included, even when the buffer is too
    // small. A key of 80 bytes overruns the 64 provided, so the buffer grows to 80, the second
    // call fills it and 79 bytes remain.
    int32_t length = collator->getSortKey(unicode, bytes, static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(length));
        // Resizing may move the storage, so the pointer is taken again.
        bytes = reinterpret_cast<uint8_t*>(key.data());
        length = collator->getSortKey(unicode, bytes, length);
    }
    key.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);  // drop the terminating zero byte
    return key;
}

}  // namespace sorvane::catalog_text
