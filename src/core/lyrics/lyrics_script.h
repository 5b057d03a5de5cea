// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dominant writing system of a list of lyric lines, which chooses the typography of the lyrics views.
#include <vector>

#include "core/lyrics/lyric_line.h"

namespace sorvane {

enum class LyricsScript {
    latin,  // the default: every script not named below
    cjk,    // Chinese, Japanese, Korean
    tall,   // Indic and South-East Asian scripts with tall stacked marks
    rtl     // Hebrew and Arabic
};

// Counts the alphabetic code points of every line per script; a non-Latin script wins when it holds
// at least 30 % of them (ties: cjk, then tall, then rtl); otherwise latin.
LyricsScript dominantLyricsScript(const std::vector<LyricLine>& lines);

}  // namespace sorvane
