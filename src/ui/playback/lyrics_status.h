// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// State of the lyrics look-up of the player deck's current file.
namespace sorvane {

enum class LyricsStatus {
    idle,       // nothing requested
    searching,  // a look-up is under way and no lines are shown
    found,      // the latest look-up gave at least one line
    notFound    // the latest look-up gave no line
};

}  // namespace sorvane
