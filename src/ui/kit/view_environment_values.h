// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The root computation of the main window's environment values from the desktop's accessibility
// settings, the user's two settings and the store's state, as one pure function.
#include "core/support/settings_registry.h"

namespace sorvane {

struct ViewEnvironmentInputs {
    bool deckPlaying = false;
    bool systemReduceMotion = false;
    bool systemReduceTransparency = false;
    // The user's two settings.
    bool alwaysMinimalMotion = settings::alwaysMinimalMotion.fallback;
    bool userReduceTransparency = settings::reduceTransparency.fallback;
    bool dimFlashingLights = false;
    bool storeLowPowerMode = false;
    bool windowVisible = true;
};

struct ViewEnvironmentValues {
    bool minimalMotion = false;
    bool reduceDecorativeMotion = false;
    bool reduceTransparency = false;
    bool lowPower = false;
    bool uiVisible = true;

    bool operator==(const ViewEnvironmentValues&) const = default;
};

ViewEnvironmentValues rootViewEnvironmentValues(const ViewEnvironmentInputs& inputs);

}  // namespace sorvane
