// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the lyric line that belongs to a play position: for timed lines the last one that has
// started, for untimed lines an even share of the track. Built once per list, asked on every poll.
#include <cstdint>
#include <optional>
#include <vector>

#include "core/lyrics/lyric_line.h"

namespace sorvane {

class LyricTimeline {
public:
    LyricTimeline() = default;
    // Timed lines may come in any order; among lines of equal time the later one in the list wins.
    explicit LyricTimeline(const std::vector<LyricLine>& lines);

    bool hasSyncedLines() const { return !times_.empty(); }

    // Timed: the id of the line that started last at or before `positionSeconds`, none before the
    // first start.
    // Untimed: floor(position / duration × count), the fraction clamped to 0 ... 1, at most the last
    // line; none without a positive duration. None for an empty list.
    std::optional<std::int64_t> indexAt(double positionSeconds, double durationSeconds) const;

private:
    std::vector<double> times_;      // times of the timed lines, ascending
    std::vector<std::int64_t> ids_;  // their ids
    std::int64_t lineCount_ = 0;
};

}  // namespace sorvane
