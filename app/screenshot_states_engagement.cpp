// The engagement's screenshot states.
#include "screenshot_state.h"

namespace sorvane {

QList<ScreenshotState> engagementScreenshotStates() {
    return {};
}

}  // namespace sorvane
