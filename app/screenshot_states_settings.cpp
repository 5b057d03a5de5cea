// The settings's screenshot states.
#include "screenshot_state.h"

namespace sorvane {

QList<ScreenshotState> settingsScreenshotStates() {
    return {};
}

}  // namespace sorvane
