// The lyrics panels' screenshot states.
#include "screenshot_state.h"

namespace sorvane {

QList<ScreenshotState> lyricsScreenshotStates() {
    return {};
}

}  // namespace sorvane
