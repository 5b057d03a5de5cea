// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player deck's repeat setting, with the help text and symbol its button shows.
#include <string_view>

namespace sorvane {

enum class RepeatMode {
    off,
    one,
    all
};

// "Repeat off", "Repeat current track", "Repeat playlist" (English source text of the translation).
std::string_view repeatModeHelpLabel(RepeatMode mode);
// "repeat", "repeat.1", "repeat".
std::string_view repeatModeSystemImage(RepeatMode mode);
// off → one → all → off.
RepeatMode nextRepeatMode(RepeatMode mode);

}  // namespace sorvane
