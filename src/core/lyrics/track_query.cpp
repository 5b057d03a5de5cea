// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/track_query.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <memory>

#include "core/lyrics/audio_file_tags.h"
#include "core/support/unicode_text.h"

namespace sorvane {
namespace {

// The spaces are part of each separator, so a hyphenated name such as "Jay-Z" is not split. Array
// order decides before position does: "A – B - C" splits at " - ", which makes "A – B" the artist.
constexpr std::array<std::string_view, 3> separators = {" - ", " \u2013 ", " \u2014 "};

// A pattern that does not compile becomes nullptr, which replaceAll takes as "change nothing".
std::unique_ptr<icu::RegexPattern> compile(const char16_t* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(icu::UnicodeString(pattern), 0, status));
    return U_SUCCESS(status) ? std::move(compiled) : nullptr;
}

const icu::RegexPattern* trackNumberPattern() {
    // Compiled once, on first use. The digits must be followed by a dot or dash, so "07. Song"
    // loses its number while "99 Luftballons" and "1999 - Song" keep theirs.
    static const auto pattern = compile(u"^\\s*\\d{1,3}\\s*[.\\-\u2013\u2014]\\s*");
    return pattern.get();
}

const icu::RegexPattern* noisePattern() {
    // The words match anywhere inside the brackets, without word boundaries, so "(Audiophile Mix)"
    // goes because it contains "audio".
    static const auto pattern =
        compile(u"(?i)[(\\[][^)\\]]*(official|audio|video|lyric|visuali[sz]er|remaster|explicit|\\d+\\s*kbps|flac|mp3|"
                u"hq|hd|4k)[^)\\]]*[)\\]]");
    return pattern.get();
}

const icu::RegexPattern* whitespacePattern() {
    static const auto pattern = compile(u"\\s+");
    return pattern.get();
}

icu::UnicodeString replaceAll(const icu::RegexPattern* pattern, const icu::UnicodeString& text,
                              const icu::UnicodeString& replacement) {
    // Each failure path returns the text as it came, so a failing step costs only its own
    // clean-up.
    if (pattern == nullptr) return text;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(text, status));
    if (U_FAILURE(status)) return text;
    icu::UnicodeString result = matcher->replaceAll(replacement, status);
    return U_SUCCESS(status) ? result : text;
}

}  // namespace

TrackQuery TrackQuery::fromTags(const std::optional<AudioFileTags>& tags, const std::filesystem::path& file,
                                std::optional<double> duration) {
    if (!tags) return fromFileName(file, duration);
    std::optional<std::string> title = tags->value("title");
    // Without a title the tag's artist and album are ignored too, so tag data and file name
    // guesses are not mixed.
    if (!title) return fromFileName(file, duration);
    return {*title, tags->value("artist"), tags->value("album"), duration};
}

TrackQuery TrackQuery::fromFileName(const std::filesystem::path& file, std::optional<double> duration) {
    // Cleaning has to come before the split: in "03 - Artist - Song" the number would otherwise be
    // taken as the artist.
    const std::string cleaned = cleanedFilenameStem(file.stem().string());
    for (std::string_view separator : separators) {
        const std::size_t at = cleaned.find(separator);
        if (at == std::string::npos) continue;
        return {support::trimmedHorizontalWhitespace(std::string_view(cleaned).substr(at + separator.size())),
                support::trimmedHorizontalWhitespace(std::string_view(cleaned).substr(0, at)), std::nullopt, duration};
    }
    return {cleaned, std::nullopt, std::nullopt, duration};
}

std::string TrackQuery::cleanedFilenameStem(std::string_view stem) {
    std::string text(stem);
    // Underscores go first because \s does not match them: "03_-_Song" must become "03 - Song"
    // before the number pattern can apply. White space is collapsed last, since removed brackets
    // leave a space behind.
    std::replace(text.begin(), text.end(), '_', ' ');
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    unicode = replaceAll(trackNumberPattern(), unicode, icu::UnicodeString());
    unicode = replaceAll(noisePattern(), unicode, icu::UnicodeString(u" "));
    unicode = replaceAll(whitespacePattern(), unicode, icu::UnicodeString(u" "));
    std::string result;
    unicode.toUTF8String(result);
    return support::trimmedHorizontalWhitespace(result);
}

}  // namespace sorvane
