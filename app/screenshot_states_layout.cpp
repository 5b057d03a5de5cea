// The layout's screenshot states.
#include "screenshot_state.h"

namespace sorvane {

QList<ScreenshotState> layoutScreenshotStates() {
    return {};
}

}  // namespace sorvane
