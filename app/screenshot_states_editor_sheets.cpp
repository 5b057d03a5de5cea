// The editor sheets screenshot states.
#include "screenshot_state.h"

namespace sorvane {

QList<ScreenshotState> editorSheetsScreenshotStates() {
    return {};
}

}  // namespace sorvane
