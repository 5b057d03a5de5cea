// The shell's screenshot states: the empty desk, routes, the process picker, the banner, about.
#include "screenshot_state.h"

namespace sorvane {

QList<ScreenshotState> shellScreenshotStates() {
    return {
        {.fileName = QStringLiteral("desk-empty.png")},
        {.fileName = QStringLiteral("desk-routes.png"), .routes = 3, .liveRoutes = 1},
        {.fileName = QStringLiteral("process-picker.png"), .processPickerOpen = true},
        {.fileName = QStringLiteral("banner.png"), .captureDenied = true},
        {.fileName = QStringLiteral("about.png"), .aboutWindow = true},
    };
}

}  // namespace sorvane
