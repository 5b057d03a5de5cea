// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's screenshot states: the empty desk, routes, the process picker, the banner, about and
// the update banner.
#include "demo_desk.h"
#include "screenshot_state.h"
#include "ui/system/update_checker.h"

namespace sorvane {

// Lists states that need little preparation: most are described by fields alone, which the
// renderer turns into routes, an open picker, a denied capture or the about window. Fields left
// out keep their defaults, so the empty desk is simply a state with no routes. Only the update
// banner needs a hook.
QList<ScreenshotState> shellScreenshotStates() {
    return {
        {.fileName = QStringLiteral("desk-empty.png")},
        {.fileName = QStringLiteral("desk-routes.png"), .routes = 3, .liveRoutes = 1},
        {.fileName = QStringLiteral("process-picker.png"), .processPickerOpen = true},
        {.fileName = QStringLiteral("banner.png"), .captureDenied = true},
        {.fileName = QStringLiteral("about.png"), .aboutWindow = true},
        {.fileName = QStringLiteral("update-banner.png"),
         .routes = 2,
         .prepareDesk =
             [](DemoDesk& desk, QString&) {
                 // The release is filled in here rather than looked up, so the picture shows fixed
                 // texts. The host name ends in a reserved domain that never resolves.
                 desk.store().updateChecker()->present(
                     AppUpdate{.shortVersion = "9.9",
                               .downloadURL = "https://zephra.invalid/download",
                               .releaseNotesURL = "https://zephra.invalid/notes",
                               .highlights = {"Faster first window", "Beat light that keeps text readable"}});
                 return true;
             }},
    };
}

}  // namespace sorvane
