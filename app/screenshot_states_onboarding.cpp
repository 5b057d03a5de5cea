// The screenshot states of the tour, the community view and feedback.
#include "screenshot_state.h"

namespace sorvane {

QList<ScreenshotState> onboardingScreenshotStates() {
    return {};
}

}  // namespace sorvane
