// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDBusVariant>

#include "ui/kit/desktop_motion_settings.h"
#include "ui/kit/flashing_lights_policy.h"
#include "ui/kit/power_profile_monitor.h"

namespace sorvane {
namespace {

// Checks that desktop answers, whether D-Bus values, gsettings text or profile names, are read as
// true, false or no answer. The static readers get hand-made values, with wrapped() putting a
// value inside as many QDBusVariants as depth says and returning it unchanged at 0. The settings
// and the profile monitor are also built on a bus name that was never connected, where they must
// report nothing reduced and no low power.
QVariant wrapped(const QVariant& value, int depth) {
    QVariant result = value;
    for (int i = 0; i < depth; ++i) result = QVariant::fromValue(QDBusVariant(result));
    return result;
}

TEST(DesktopMotionSettings, PortalValuesAreReadThroughTheirVariants) {
    for (const int depth : {0, 1, 2}) {
        SCOPED_TRACE(depth);
        // An empty optional does not equal false, so this passes only if the nested value was
        // reached and really held false.
        EXPECT_EQ(DesktopMotionSettings::enableAnimationsFrom(wrapped(false, depth)), false);
        EXPECT_EQ(DesktopMotionSettings::enableAnimationsFrom(wrapped(true, depth)), true);
        EXPECT_EQ(DesktopMotionSettings::highContrastFrom(wrapped(1u, depth)), true);
        EXPECT_EQ(DesktopMotionSettings::highContrastFrom(wrapped(0u, depth)), false);
    }
    // A value of another kind is no answer, not false.
    EXPECT_FALSE(DesktopMotionSettings::enableAnimationsFrom(QStringLiteral("false")));
    // An unsigned 0 would convert to false, yet it counts as no answer here: the kind must match,
    // even inside a variant.
    EXPECT_FALSE(DesktopMotionSettings::enableAnimationsFrom(wrapped(0u, 1)));
    EXPECT_FALSE(DesktopMotionSettings::highContrastFrom(wrapped(QStringLiteral("high"), 1)));
    EXPECT_FALSE(DesktopMotionSettings::highContrastFrom(QVariant()));
}

TEST(DesktopMotionSettings, GSettingsAnswersAreBooleansOnly) {
    // The line break that ends the text must not spoil the match.
    EXPECT_EQ(DesktopMotionSettings::gsettingsBoolean("true\n"), true);
    EXPECT_EQ(DesktopMotionSettings::gsettingsBoolean("false\n"), false);
    EXPECT_FALSE(DesktopMotionSettings::gsettingsBoolean("No such key “enable-animations”\n"));
    EXPECT_FALSE(DesktopMotionSettings::gsettingsBoolean(""));
}

TEST(DesktopMotionSettings, WithoutAnyDesktopServiceNothingIsReduced) {
    const DesktopMotionSettings settings(QDBusConnection(QStringLiteral("not connected")), false);
    EXPECT_FALSE(settings.reduceMotion());
    EXPECT_FALSE(settings.reduceTransparency());
}

TEST(PowerProfileMonitor, OnlyThePowerSaverProfileIsLowPower) {
    EXPECT_TRUE(PowerProfileMonitor::isLowPowerProfile(QStringLiteral("power-saver")));
    // The match is exact, so another spelling of the case and an empty name both count as normal
    // power.
    for (const char* profile : {"balanced", "performance", "", "Power-Saver"}) {
        EXPECT_FALSE(PowerProfileMonitor::isLowPowerProfile(QString::fromLatin1(profile))) << profile;
    }
    const PowerProfileMonitor absent(QDBusConnection(QStringLiteral("not connected")));
    EXPECT_FALSE(absent.lowPower());
}

TEST(FlashingLightsPolicy, LinuxHasNoDimFlashingLightsSetting) {
    EXPECT_FALSE(FlashingLightsPolicy().dimFlashingLights());
}

}  // namespace
}  // namespace sorvane
