// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two lyrics readers: timed LRC text ("[mm:ss.xx]words") and untimed plain text. Both are pure
// functions of a string and never fail; text without anything usable gives an empty list.
#include <optional>
#include <string_view>
#include <vector>

#include "core/lyrics/lyric_line.h"

namespace sorvane {

class LyricsTextReader {
public:
    LyricsTextReader() = delete;

    // Times past a day are refused, so no line can send a seek or a time label out of range.
    static constexpr double maximumLineTimeSeconds = 24.0 * 60.0 * 60.0;

    // Timed lines sorted by time (stable), numbered from 0; one line per leading time tag.
    static std::vector<LyricLine> parseLRC(std::string_view text);
    // Untimed lines in text order; a run of blank pieces is one empty line, none at the start or end.
    static std::vector<LyricLine> parsePlain(std::string_view text);
    // The content of one tag ("01:02.5") to seconds: minutes and seconds (0 <= s < 60); none when
    // the content is not a time, is negative or lies past maximumLineTimeSeconds.
    static std::optional<double> parseTimestamp(std::string_view content);
};

}  // namespace sorvane
