// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenshot_state.h"

namespace sorvane {

// Joins the lists of the window's areas into one, in rendering order. The list is built on the
// first call and shared by reference afterwards, so what its hooks capture, such as temporary
// folders, lives until the program ends.
const QList<ScreenshotState>& ScreenshotState::all() {
    static const QList<ScreenshotState> states = [] {
        QList<ScreenshotState> list = shellScreenshotStates();
        list += editorScreenshotStates();
        list += editorSheetsScreenshotStates();
        list += deckScreenshotStates();
        list += lyricsScreenshotStates();
        list += onboardingScreenshotStates();
        list += settingsScreenshotStates();
        list += layoutScreenshotStates();
        list += engagementScreenshotStates();
        list += storageScreenshotStates();
        return list;
    }();
    return states;
}

}  // namespace sorvane
