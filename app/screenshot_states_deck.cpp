// The deck's screenshot states.
#include "screenshot_state.h"

namespace sorvane {

QList<ScreenshotState> deckScreenshotStates() {
    return {};
}

}  // namespace sorvane
