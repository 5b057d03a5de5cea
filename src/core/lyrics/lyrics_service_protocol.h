// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The online lyrics service's two requests and their replies, without any transport: the encoded
// query of the exact-match and the search request, and the choice of one lyrics text from a reply.
#include <optional>
#include <string>
#include <string_view>

#include "core/lyrics/track_query.h"

namespace sorvane {

class LyricsServiceProtocol {
public:
    LyricsServiceProtocol() = delete;

    static constexpr std::string_view exactMatchPath = "/api/get";
    static constexpr std::string_view searchPath = "/api/search";
    static constexpr std::string_view userAgent = "Zephra/1.0 (per-app sound desk)";
    // Search entries whose length differs from the track's by more than this are passed over.
    static constexpr double searchWindowSeconds = 10.0;

    // Every byte except the RFC 3986 unreserved characters as %XX (upper case), so a value's
    // "&", "=", "+", "#" and spaces can never change the query's structure.
    static std::string percentEncoded(std::string_view value);

    // "track_name=…[&artist_name=…][&album_name=…][&duration=<whole seconds>]"; artist and album
    // only when non-empty, the length rounded half away from zero and only when above 0.
    static std::string exactMatchQuery(const TrackQuery& query);
    // "q=<title>[ <artist>]".
    static std::string searchQuery(const TrackQuery& query);

    // The synced text of an exact-match reply, else its plain text; none when the reply is not the
    // expected JSON object or holds neither.
    static std::optional<std::string> parseExactMatchReply(std::string_view body);
    // Among the entries of a search reply within the search window of `duration` (all entries when
    // no positive length is given): the first synced text, else the first plain text.
    static std::optional<std::string> pickSearchResult(std::string_view body, std::optional<double> duration);
};

}  // namespace sorvane
