// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/hud_surface_depth.h"

namespace sorvane {

// Gives each depth its fill and rim opacity, which HUDSurfaceBackground applies when painting.
// Panel is the faintest in both.
double fillOpacity(HUDSurfaceDepth depth) {
    switch (depth) {
        case HUDSurfaceDepth::frame:
            return 0.03;
        case HUDSurfaceDepth::panel:
            return 0.02;
        case HUDSurfaceDepth::row:
            return 0.036;
    }
    // A value outside the enumeration gets the panel's strength, as in strokeOpacity.
    return 0.02;
}

double strokeOpacity(HUDSurfaceDepth depth) {
    switch (depth) {
        case HUDSurfaceDepth::frame:
            return 0.36;
        case HUDSurfaceDepth::panel:
            return 0.24;
        case HUDSurfaceDepth::row:
            return 0.30;
    }
    return 0.24;
}

}  // namespace sorvane
