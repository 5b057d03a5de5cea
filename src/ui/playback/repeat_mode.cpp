// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/repeat_mode.h"

#include <QtGlobal>

namespace sorvane {

// Gives each repeat mode its label, its image name and its successor. The labels are only marked
// for translation and come back in English, so whoever shows them has to translate them in the
// LocalPlayerModel context. A value outside the enum is treated as off.
std::string_view repeatModeHelpLabel(RepeatMode mode) {
    switch (mode) {
        case RepeatMode::off:
            return QT_TRANSLATE_NOOP("LocalPlayerModel", "Repeat off");
        case RepeatMode::one:
            return QT_TRANSLATE_NOOP("LocalPlayerModel", "Repeat current track");
        case RepeatMode::all:
            return QT_TRANSLATE_NOOP("LocalPlayerModel", "Repeat playlist");
    }
    return QT_TRANSLATE_NOOP("LocalPlayerModel", "Repeat off");
}

std::string_view repeatModeSystemImage(RepeatMode mode) {
    // Off and all share one image, so the image alone does not tell them apart.
    return mode == RepeatMode::one ? "repeat.1" : "repeat";
}

// Three steps lead back to the start: one goes to all, then off, then one again.
RepeatMode nextRepeatMode(RepeatMode mode) {
    switch (mode) {
        case RepeatMode::off:
            return RepeatMode::one;
        case RepeatMode::one:
            return RepeatMode::all;
        case RepeatMode::all:
            return RepeatMode::off;
    }
    return RepeatMode::off;
}

}  // namespace sorvane
