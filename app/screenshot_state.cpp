#include "screenshot_state.h"

namespace sorvane {

const QList<ScreenshotState>& ScreenshotState::all() {
    static const QList<ScreenshotState> states{
        {.fileName = QStringLiteral("desk-empty.png")},
        {.fileName = QStringLiteral("desk-routes.png"), .routes = 3, .liveRoutes = 1},
        {.fileName = QStringLiteral("process-picker.png"), .processPickerOpen = true},
        {.fileName = QStringLiteral("banner.png"), .captureDenied = true},
        {.fileName = QStringLiteral("about.png"), .aboutWindow = true},
    };
    return states;
}

}  // namespace sorvane
