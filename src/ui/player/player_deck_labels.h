// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts and symbols of the deck's transport and queue that follow from the player's state.
#include <QString>

namespace sorvane {

struct PlayerDeckLabels {
    // "m:ss" with minutes counting on past an hour; "0:00" for a value that is not finite. Values
    // are clamped before any integer conversion, so no input can overflow.
    static QString timeLabel(double seconds);
    // "−m:ss" (U+2212) of the time left; never negative.
    static QString remainingLabel(double durationSeconds, double positionSeconds);
    // The status symbol of a queue row: "music-note" when not current, "waveform" while the current
    // entry plays, "pause" while it is paused.
    static QString queueRowSymbol(bool isCurrent, bool isPlaying);
};

}  // namespace sorvane
