// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/interface_accent.h"

namespace sorvane {

// Maps each interface accent to a fixed, fully opaque colour. Callers wanting a fainter tone have
// to lower the opacity themselves.
QColor interfaceAccentColor(InterfaceAccent accent) {
    switch (accent) {
        case InterfaceAccent::neutral:
            return QColor::fromRgbF(1.0f, 1.0f, 1.0f);
        case InterfaceAccent::live:
            return QColor::fromRgbF(0.47f, 0.78f, 0.70f);
        case InterfaceAccent::fallback:
            return QColor::fromRgbF(0.80f, 0.69f, 0.49f);
        case InterfaceAccent::ceiling:
            return QColor::fromRgbF(0.90f, 0.65f, 0.42f);
        case InterfaceAccent::error:
            return QColor::fromRgbF(0.88f, 0.53f, 0.53f);
        case InterfaceAccent::warning:
            return QColor::fromRgbF(0.82f, 0.66f, 0.46f);
        case InterfaceAccent::silver:
            // Equals the flat theme's accent but is set separately, so changing one leaves the
            // other.
            return QColor::fromRgbF(0.80f, 0.83f, 0.88f);
    }
    // A value outside the enumeration gets the same white as neutral.
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f);
}

}  // namespace sorvane
