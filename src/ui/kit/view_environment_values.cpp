// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/view_environment_values.h"

namespace sorvane {

// Combines the inputs with plain ORs and keeps no state: low power mode alone turns on
// minimalMotion, reduceTransparency and lowPower, but leaves reduceDecorativeMotion off, as does a
// playing deck.
ViewEnvironmentValues rootViewEnvironmentValues(const ViewEnvironmentInputs& in) {
    ViewEnvironmentValues values;
    values.minimalMotion = in.deckPlaying || in.systemReduceMotion || in.alwaysMinimalMotion || in.storeLowPowerMode;
    values.reduceDecorativeMotion = in.systemReduceMotion || in.alwaysMinimalMotion || in.dimFlashingLights;
    values.reduceTransparency = in.systemReduceTransparency || in.userReduceTransparency || in.storeLowPowerMode;
    values.lowPower = in.storeLowPowerMode;
    values.uiVisible = in.windowVisible;
    return values;
}

}  // namespace sorvane
