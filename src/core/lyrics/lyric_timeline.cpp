// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/lyric_timeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sorvane {

// Splits the timed lines into two parallel arrays, sorted by time, which indexAt searches by
// bisection; without a finite time in the list it shares the track evenly over the lines instead.
// Both arrays are filled together here, so a place found in times_ is valid in ids_.
LyricTimeline::LyricTimeline(const std::vector<LyricLine>& lines)
    : lineCount_(static_cast<std::int64_t>(lines.size())) {
    std::vector<std::pair<double, std::int64_t>> timed;
    for (const LyricLine& line : lines) {
        if (line.time && std::isfinite(*line.time)) timed.emplace_back(*line.time, line.id);
    }
    // Lines of equal time keep their list order, so the later one is current once they start.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    for (const auto& [time, id] : timed) {
        times_.push_back(time);
        ids_.push_back(id);
    }
}

std::optional<std::int64_t> LyricTimeline::indexAt(double positionSeconds, double durationSeconds) const {
    if (lineCount_ == 0) return std::nullopt;
    if (hasSyncedLines()) {
        if (std::isnan(positionSeconds)) return std::nullopt;
        const auto after = std::upper_bound(times_.begin(), times_.end(), positionSeconds);
        if (after == times_.begin()) return std::nullopt;
        // upper_bound gives the first start after the position, so the entry before it is current:
        // with times 5, 10, 10 and position 10 that is entry 2, the later of the pair.
        return ids_[static_cast<std::size_t>(after - times_.begin() - 1)];
    }
    // The negated comparison refuses NaN along with zero and negative lengths.
    if (!(durationSeconds > 0)) return std::nullopt;
    double fraction = positionSeconds / durationSeconds;
    if (!(fraction > 0)) fraction = 0;
    fraction = std::min(fraction, 1.0);
    const auto index = static_cast<std::int64_t>(fraction * static_cast<double>(lineCount_));
    // At the end of the track the fraction is 1, so 4 lines would give index 4, one past the last.
    return std::min(index, lineCount_ - 1);
}

}  // namespace sorvane
