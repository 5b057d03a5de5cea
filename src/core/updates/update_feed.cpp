// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/update_feed.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "core/updates/version_compare.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Decodes a JSON feed body into typed fields and picks highlight lines from its release history.
// The readers below throw InvalidFeed on a missing or wrongly typed key and decode catches it, so
// one bad history entry rejects the whole feed. recentHighlights works on an already decoded
// history: it filters by version, sorts, then trims and shortens lines until the cap is reached.
struct InvalidFeed {};

// The returned pointer refers into object, so it is usable only while that JSON value lives. Null
// is folded into "absent" here, which spares the callers a separate test.
const Json* member(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

std::string requiredString(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) throw InvalidFeed{};
    return value->get<std::string>();
}

std::optional<std::string> optionalString(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) throw InvalidFeed{};
    return value->get<std::string>();
}

UpdateFeed::ReleaseHistoryEntry historyEntry(const Json& entry) {
    if (!entry.is_object()) throw InvalidFeed{};
    UpdateFeed::ReleaseHistoryEntry result;
    result.shortVersion = requiredString(entry, "shortVersion");
    const Json* lines = member(entry, "highlights");
    if (!lines || !lines->is_array()) throw InvalidFeed{};
    for (const Json& line : *lines) {
        if (!line.is_string()) throw InvalidFeed{};
        result.highlights.push_back(line.get<std::string>());
    }
    return result;
}

std::string trimmed(const std::string& line) {
    constexpr const char* blanks = " \t\n\r\v\f";
    std::size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    std::size_t last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}

// Counts grapheme clusters, so a letter with its combining accent counts once and is not split.
// For "abcd" and a limit of 3, the third boundary is offset 3 and the result is "abc". A limit of
// 0 never matches, because count is already 1 at the first test, and the whole line is returned.
std::string firstCharacters(const std::string& line, std::size_t limit) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(line);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> graphemes(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return line;
    graphemes->setText(text);
    std::size_t count = 0;
    for (int32_t end = graphemes->next(); end != icu::BreakIterator::DONE; end = graphemes->next()) {
        if (++count == limit) {
            std::string cut;
            // The iterator's offsets count UTF-16 units of text, so the cut is made there and
            // converted back; the same offset in the UTF-8 line could land elsewhere.
            text.tempSubString(0, end).toUTF8String(cut);
            return cut;
        }
    }
    return line;
}

}  // namespace

std::optional<UpdateFeed> UpdateFeed::decode(std::string_view body) {
    if (body.size() > maximumBytes) return std::nullopt;
    // The last argument turns parse exceptions off; malformed JSON then yields a discarded value,
    // which the next line tests.
    Json document = Json::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    try {
        UpdateFeed feed;
        feed.shortVersion = requiredString(document, "shortVersion");
        feed.bundleVersion = optionalString(document, "bundleVersion");
        feed.downloadURL = requiredString(document, "downloadURL");
        feed.releaseNotesURL = optionalString(document, "releaseNotesURL");
        feed.minimumSystemVersion = optionalString(document, "minimumSystemVersion");
        feed.publishedAt = optionalString(document, "publishedAt");
        if (const Json* history = member(document, "history")) {
            if (!history->is_array()) return std::nullopt;
            // An empty array leaves an engaged but empty history, while an absent or null key
            // leaves no value.
            feed.history.emplace();
            for (const Json& entry : *history) feed.history->push_back(historyEntry(entry));
        }
        return feed;
    } catch (const InvalidFeed&) {
        return std::nullopt;
    }
}

std::vector<std::string> UpdateFeed::recentHighlights(const std::optional<std::vector<ReleaseHistoryEntry>>& history,
                                                      std::string_view runningVersion, std::size_t cap) {
    if (!history) return {};
    std::vector<ReleaseHistoryEntry> newer;
    for (const ReleaseHistoryEntry& entry : *history) {
        if (VersionCompare::compare(entry.shortVersion, runningVersion) == VersionCompare::Order::descending) {
            newer.push_back(entry);
        }
    }
    // Stable, so releases that compare the same, such as "3.0" and "3", keep their feed order.
    std::stable_sort(newer.begin(), newer.end(), [](const ReleaseHistoryEntry& a, const ReleaseHistoryEntry& b) {
        return VersionCompare::compare(a.shortVersion, b.shortVersion) == VersionCompare::Order::descending;
    });
    std::vector<std::string> lines;
    for (const ReleaseHistoryEntry& entry : newer) {
        for (const std::string& line : entry.highlights) {
            // Tested before each line is examined, so blank lines do not use up the cap and a cap
            // of 0 yields nothing.
            if (lines.size() == cap) return lines;
            std::string kept = trimmed(line);
            if (!kept.empty()) lines.push_back(firstCharacters(kept, highlightCharacterLimit));
        }
    }
    return lines;
}

}  // namespace sorvane
