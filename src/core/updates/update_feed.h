// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON update feed: its strict decoding and the selection of the highlight lines shown with an
// offered update.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane {

struct UpdateFeed {
    struct ReleaseHistoryEntry {
        std::string shortVersion;
        std::vector<std::string> highlights;
        friend bool operator==(const ReleaseHistoryEntry&, const ReleaseHistoryEntry&) = default;
    };

    std::string shortVersion;
    std::optional<std::string> bundleVersion;
    std::string downloadURL;
    std::optional<std::string> releaseNotesURL;
    std::optional<std::string> minimumSystemVersion;
    std::optional<std::string> publishedAt;
    std::optional<std::vector<ReleaseHistoryEntry>> history;

    // Feeds larger than this are not read.
    static constexpr std::size_t maximumBytes = 1024 * 1024;
    static constexpr std::size_t highlightCap = 6;
    static constexpr std::size_t highlightCharacterLimit = 140;

    // The feed, or nothing when the body is not JSON, a required key is missing or any listed key
    // holds another JSON type (null counts as absent; unknown keys are ignored).
    static std::optional<UpdateFeed> decode(std::string_view body);
    // Lines of the releases newer than `runningVersion`, newest release first, trimmed, blank ones
    // dropped, at most `cap` lines of at most 140 user-perceived characters.
    static std::vector<std::string> recentHighlights(const std::optional<std::vector<ReleaseHistoryEntry>>& history,
                                                     std::string_view runningVersion, std::size_t cap);
};

}  // namespace sorvane
