#pragma once
// One view state `zephra --screenshot` renders: its file name and the demo desk it shows.
#include <QList>
#include <QString>

namespace sorvane {

struct ScreenshotState {
    QString fileName;
    int routes = 0;
    int liveRoutes = 0;
    bool processPickerOpen = false;
    bool captureDenied = false;
    // The about window rather than the main window.
    bool aboutWindow = false;

    // Every state, in the order they are rendered.
    static const QList<ScreenshotState>& all();
};

}  // namespace sorvane
