// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One line of lyrics: its place in the list, an optional start time and its words.
#include <cstdint>
#include <optional>
#include <string>

namespace sorvane {

struct LyricLine {
    std::int64_t id = 0;         // position in its list, 0 for the first line
    std::optional<double> time;  // seconds from the start of the track; none for untimed text
    std::string text;            // trimmed; may be empty

    bool operator==(const LyricLine&) const = default;
};

}  // namespace sorvane
