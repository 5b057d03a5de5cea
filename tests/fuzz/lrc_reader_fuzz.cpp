// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes through the lyrics readers and the current-line lookup. Timed
// lines must come back numbered from 0, sorted and within 0 ... one day; plain lines untimed and
// never ending blank; a lookup at any position must name a line of the list.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/lyrics/lyric_timeline.h"
#include "core/lyrics/lyrics_script.h"
#include "core/lyrics/lyrics_text_reader.h"

namespace {

void checkNumbering(const std::vector<sorvane::LyricLine>& lines) {
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (lines[index].id != static_cast<std::int64_t>(index)) std::abort();
    }
}

void checkLookup(const std::vector<sorvane::LyricLine>& lines, double position) {
    const std::optional<std::int64_t> index = sorvane::LyricTimeline(lines).indexAt(position, 180);
    if (index && (*index < 0 || *index >= static_cast<std::int64_t>(lines.size()))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    double position = 0;
    if (size >= sizeof position) std::memcpy(&position, data, sizeof position);

    const std::vector<sorvane::LyricLine> timed = sorvane::LyricsTextReader::parseLRC(text);
    checkNumbering(timed);
    for (std::size_t index = 0; index < timed.size(); ++index) {
        const std::optional<double>& time = timed[index].time;
        if (!time || !(*time >= 0) || *time > sorvane::LyricsTextReader::maximumLineTimeSeconds) std::abort();
        if (index > 0 && *time < *timed[index - 1].time) std::abort();
    }
    checkLookup(timed, position);

    const std::vector<sorvane::LyricLine> plain = sorvane::LyricsTextReader::parsePlain(text);
    checkNumbering(plain);
    for (const sorvane::LyricLine& line : plain) {
        if (line.time) std::abort();
    }
    if (!plain.empty() && plain.back().text.empty()) std::abort();
    checkLookup(plain, position);

    (void)sorvane::dominantLyricsScript(plain);
    return 0;
}
