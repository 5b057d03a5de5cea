#pragma once
// `zephra --screenshot DIR`: renders the main window over a demo desk in each view state to
// DIR/<state>.png. Returns the exit code: 0 when every state was written.
#include <QString>

namespace sorvane {

struct ScreenshotRun {
    ScreenshotRun() = delete;

    static int run(const QString& folder);
};

}  // namespace sorvane
