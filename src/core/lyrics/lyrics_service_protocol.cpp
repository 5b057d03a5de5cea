// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/lyrics_service_protocol.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <vector>

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Builds the query strings of the two requests and picks one lyrics text from a JSON reply.
// Queries grow through appendItem, which encodes names and values. Replies pass through parseJson
// and decodeRecord, where a field of the wrong type rejects the record, and hasText then tells
// usable text from absent or empty text. Synced text is preferred over plain text for both kinds
// of reply.
struct LyricsRecord {
    std::optional<double> duration;
    std::optional<std::string> syncedLyrics;
    std::optional<std::string> plainLyrics;
};

// A missing key or null is absent; a value of another type makes the record undecodable.
bool readOptionalString(const Json& object, const char* key, std::optional<std::string>& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return true;
    if (!found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

bool readOptionalNumber(const Json& object, const char* key, std::optional<double>& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return true;
    // Integers and fractions both count as numbers, so 215 and 215.4 are read alike.
    if (!found->is_number()) return false;
    out = found->get<double>();
    return true;
}

// withDuration is false for an exact match, which makes no use of the length, so an odd duration
// there does not cost the lyrics.
std::optional<LyricsRecord> decodeRecord(const Json& object, bool withDuration) {
    if (!object.is_object()) return std::nullopt;
    LyricsRecord record;
    if (withDuration && !readOptionalNumber(object, "duration", record.duration)) return std::nullopt;
    if (!readOptionalString(object, "syncedLyrics", record.syncedLyrics)) return std::nullopt;
    if (!readOptionalString(object, "plainLyrics", record.plainLyrics)) return std::nullopt;
    return record;
}

std::optional<Json> parseJson(std::string_view body) {
    // The last argument turns parse exceptions off; malformed JSON comes back as a discarded value
    // instead.
    Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

void appendItem(std::string& query, std::string_view name, std::string_view value) {
    // An empty query marks the first item, which takes no separator.
    if (!query.empty()) query += '&';
    query += LyricsServiceProtocol::percentEncoded(name);
    query += '=';
    query += LyricsServiceProtocol::percentEncoded(value);
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string LyricsServiceProtocol::percentEncoded(std::string_view value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Three characters per byte is the worst case, so the string need not grow again.
    encoded.reserve(value.size() * 3);
    for (char c : value) {
        // char may be signed; without this conversion a byte from 0x80 up could give a negative
        // index into hex.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded += c;
        } else {
            // The two bytes C3 A9 of "é" become "%C3%A9", and a space becomes "%20".
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string LyricsServiceProtocol::exactMatchQuery(const TrackQuery& query) {
    std::string encoded;
    appendItem(encoded, "track_name", query.title);
    if (query.artist && !query.artist->empty()) appendItem(encoded, "artist_name", *query.artist);
    if (query.album && !query.album->empty()) appendItem(encoded, "album_name", *query.album);
    if (query.duration && std::isfinite(*query.duration) && *query.duration > 0) {
        char seconds[64];
        // std::round settles halves away from zero before printing, because "%.0f" alone would
        // normally turn 214.5 into 214 rather than 215.
        std::snprintf(seconds, sizeof seconds, "%.0f", std::round(*query.duration));
        appendItem(encoded, "duration", seconds);
    }
    return encoded;
}

std::string LyricsServiceProtocol::searchQuery(const TrackQuery& query) {
    std::string text = query.title;
    // Title and artist share one value, so the space between them is encoded along with the rest.
    if (query.artist && !query.artist->empty()) text += " " + *query.artist;
    std::string encoded;
    appendItem(encoded, "q", text);
    return encoded;
}

std::optional<std::string> LyricsServiceProtocol::parseExactMatchReply(std::string_view body) {
    const std::optional<Json> json = parseJson(body);
    if (!json) return std::nullopt;
    const std::optional<LyricsRecord> record = decodeRecord(*json, false);
    if (!record) return std::nullopt;
    if (hasText(record->syncedLyrics)) return record->syncedLyrics;
    if (hasText(record->plainLyrics)) return record->plainLyrics;
    return std::nullopt;
}

std::optional<std::string> LyricsServiceProtocol::pickSearchResult(std::string_view body,
                                                                   std::optional<double> duration) {
    const std::optional<Json> json = parseJson(body);
    if (!json || !json->is_array()) return std::nullopt;
    std::vector<LyricsRecord> candidates;
    // A missing, zero, negative or NaN length turns the filter off, and entries without a duration
    // are then kept too.
    const bool filterByLength = duration && *duration > 0;
    for (const Json& element : *json) {
        std::optional<LyricsRecord> record = decodeRecord(element, true);
        // One undecodable entry discards the whole reply, even if its length would have ruled it
        // out, because decoding comes first.
        if (!record) return std::nullopt;
        // A gap of exactly 10 seconds still passes: for a 200-second track, 210 stays and 210.5 is
        // dropped.
        if (filterByLength && (!record->duration || std::fabs(*record->duration - *duration) > searchWindowSeconds)) {
            continue;
        }
        candidates.push_back(std::move(*record));
    }
    // Two passes let synced text in a later entry win over plain text in an earlier one; within
    // each kind the reply's order decides.
    for (const LyricsRecord& candidate : candidates) {
        if (hasText(candidate.syncedLyrics)) return candidate.syncedLyrics;
    }
    for (const LyricsRecord& candidate : candidates) {
        if (hasText(candidate.plainLyrics)) return candidate.plainLyrics;
    }
    return std::nullopt;
}

}  // namespace sorvane
