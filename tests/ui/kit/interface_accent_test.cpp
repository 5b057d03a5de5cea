// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/interface_accent.h"

#include <gtest/gtest.h>

#include "ui/kit/hud_surface_depth.h"
#include "ui/kit/kit.h"

namespace sorvane {
namespace {

// Checks the fixed colours and opacities of the interface, and that Kit gives the same answers to
// QML. Each table row is read twice, once through the C++ function with the enumerator and once
// through Kit with its integer value, so the two routes cannot drift apart unnoticed. The last
// test covers the tooltip text of the bypass toggle.
TEST(InterfaceAccent, EachAccentHasItsOpaqueColour) {
    struct Case {
        InterfaceAccent accent;
        double red, green, blue;
    };
    const Case cases[] = {{InterfaceAccent::neutral, 1.0, 1.0, 1.0},     {InterfaceAccent::live, 0.47, 0.78, 0.70},
                          {InterfaceAccent::fallback, 0.80, 0.69, 0.49}, {InterfaceAccent::ceiling, 0.90, 0.65, 0.42},
                          {InterfaceAccent::error, 0.88, 0.53, 0.53},    {InterfaceAccent::warning, 0.82, 0.66, 0.46},
                          {InterfaceAccent::silver, 0.80, 0.83, 0.88}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.accent));
        const QColor color = interfaceAccentColor(c.accent);
        // The channels come back as rounded floats, so they are compared within 1e-4, while full
        // opacity has to be exact.
        EXPECT_NEAR(color.redF(), c.red, 1e-4);
        EXPECT_NEAR(color.greenF(), c.green, 1e-4);
        EXPECT_NEAR(color.blueF(), c.blue, 1e-4);
        EXPECT_EQ(color.alphaF(), 1.0f);
        // The QML enumeration keeps the order of the C++ one, so Kit.accentColor(InterfaceAccent.X) agrees.
        EXPECT_EQ(Kit::accentColor(static_cast<int>(c.accent)), color);
    }
}

TEST(InterfaceAccent, QmlValuesOutsideTheEnumerationReadAsNeutral) {
    // QML can pass any integer, so a number that names no accent must give neutral's white.
    EXPECT_EQ(Kit::accentColor(-1), interfaceAccentColor(InterfaceAccent::neutral));
    EXPECT_EQ(Kit::accentColor(7), interfaceAccentColor(InterfaceAccent::neutral));
    // Pins the QML name itself: the loop above only casts C++ values and would not notice the two
    // enumerations parting.
    EXPECT_EQ(interface_accent_qml::Silver, static_cast<int>(InterfaceAccent::silver));
}

TEST(HUDSurfaceDepth, RowFillsMostWhileFrameHasTheStrongestRim) {
    struct Case {
        HUDSurfaceDepth depth;
        double fill;
        double stroke;
    };
    // Fill and rim do not rank alike: row leads the fills with 0.036 against 0.03 and 0.02, frame
    // the rims with 0.36 against 0.30 and 0.24.
    const Case cases[] = {{HUDSurfaceDepth::frame, 0.03, 0.36},
                          {HUDSurfaceDepth::panel, 0.02, 0.24},
                          {HUDSurfaceDepth::row, 0.036, 0.30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.depth));
        EXPECT_DOUBLE_EQ(fillOpacity(c.depth), c.fill);
        EXPECT_DOUBLE_EQ(strokeOpacity(c.depth), c.stroke);
        EXPECT_DOUBLE_EQ(Kit::surfaceFillOpacity(static_cast<int>(c.depth)), c.fill);
        EXPECT_DOUBLE_EQ(Kit::surfaceStrokeOpacity(static_cast<int>(c.depth)), c.stroke);
    }
    EXPECT_EQ(hud_surface_depth_qml::Row, static_cast<int>(HUDSurfaceDepth::row));
}

TEST(HUDBypassToggle, ToolTipJoinsTheLabelAndTheState) {
    EXPECT_EQ(Kit::bypassToolTip(QStringLiteral("Bypass"), false), QStringLiteral("Bypass — off"));
    EXPECT_EQ(Kit::bypassToolTip(QStringLiteral("Correction"), true), QStringLiteral("Correction — on"));
    // A label with a placeholder of its own is shown as it stands.
    EXPECT_EQ(Kit::bypassToolTip(QStringLiteral("%2 EQ"), true), QStringLiteral("%2 EQ — on"));
}

}  // namespace
}  // namespace sorvane
