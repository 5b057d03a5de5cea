// The editor's screenshot states.
#include "screenshot_state.h"

namespace sorvane {

QList<ScreenshotState> editorScreenshotStates() {
    return {};
}

}  // namespace sorvane
