// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a long synced-lyrics file, and finding the current line at a play position: the lookup
// runs on every position poll and may run on every frame of a lyrics view.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/lyrics/lyric_timeline.h"
#include "core/lyrics/lyrics_text_reader.h"

namespace {

constexpr int lineCount = 5000;

std::string longLrcText() {
    std::string text = "[ti:Long Song]\n[ar:Band]\n";
    char tag[32];
    for (int line = 0; line < lineCount; ++line) {
        const double seconds = line * 0.75;
        std::snprintf(tag, sizeof tag, "[%02d:%05.2f]", static_cast<int>(seconds / 60), std::fmod(seconds, 60.0));
        text += tag;
        text += "The words of line " + std::to_string(line) + ", long enough to look like a real lyric\n";
    }
    return text;
}

void parseLrc5000Lines(benchmark::State& state) {
    const std::string text = longLrcText();
    for (auto _ : state) {
        std::vector<sorvane::LyricLine> lines = sorvane::LyricsTextReader::parseLRC(text);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(parseLrc5000Lines)->Unit(benchmark::kMillisecond);

void currentLineLookup5000Lines(benchmark::State& state) {
    const sorvane::LyricTimeline timeline(sorvane::LyricsTextReader::parseLRC(longLrcText()));
    const double end = lineCount * 0.75;
    double position = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(timeline.indexAt(position, end));
        position += 0.3;
        if (position > end) position = 0;
    }
}
BENCHMARK(currentLineLookup5000Lines)->Unit(benchmark::kNanosecond);

}  // namespace
