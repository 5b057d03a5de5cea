// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a launch: a login-item start stays hidden, windows are moved only where the platform
// lets them place themselves, and only a window lying on no screen is re-centred.
#include <gtest/gtest.h>

#include "launch_plan.h"

namespace sorvane::testing {
namespace {

using Steps = LaunchPlan::Steps;

TEST(LaunchPlanTest, StepsFollowTheLoginItemAndThePlatform) {
    struct Case {
        bool loginItem;
        QString platform;
        Steps steps;
    };
    const std::vector<Case> cases{
        {false, "xcb", {.showAndActivate = true, .recentreOffScreen = true, .hideAtLastPass = false}},
        {true, "xcb", {.showAndActivate = false, .recentreOffScreen = true, .hideAtLastPass = true}},
        {false, "wayland", {.showAndActivate = true, .recentreOffScreen = false, .hideAtLastPass = false}},
        {true, "wayland-egl", {.showAndActivate = false, .recentreOffScreen = false, .hideAtLastPass = true}},
        {false, "offscreen", {.showAndActivate = true, .recentreOffScreen = true, .hideAtLastPass = false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform.toStdString() + (c.loginItem ? " login item" : " normal"));
        EXPECT_EQ(LaunchPlan::steps(c.loginItem, c.platform), c.steps);
    }
}

TEST(LaunchPlanTest, OnlyAWindowOnNoScreenIsRecentredInTheMainScreensAvailableArea) {
    // Two screens side by side; the main one's available area leaves out a 32-point panel on top.
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QRect mainAvailable(0, 32, 1920, 1048);  // centre (960, 556)
    struct Case {
        const char* name;
        QRect window;
        std::optional<QRect> moved;
    };
    const std::vector<Case> cases{
        {"inside the main screen", QRect(100, 100, 1280, 690), std::nullopt},
        {"on the second screen", QRect(2000, 100, 800, 600), std::nullopt},
        {"overlapping one point of the main screen", QRect(-1279, -689, 1280, 690), std::nullopt},
        {"just past the main screen's corner", QRect(-1280, -690, 1280, 690), QRect(320, 211, 1280, 690)},
        {"far right of every screen", QRect(5000, 0, 1280, 690), QRect(320, 211, 1280, 690)},
        {"below the shorter second screen", QRect(2000, 1030, 800, 600), QRect(560, 256, 800, 600)},
        {"off screen with zero width", QRect(5000, 0, 0, 300), QRect(470, 236, 980, 640)},
        {"odd size centred down", QRect(-4000, 0, 981, 641), QRect(469, 235, 981, 641)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LaunchPlan::recenteredFrame(c.window, screens, mainAvailable), c.moved);
    }
}

TEST(LaunchPlanTest, WithoutAMainScreenNoWindowIsMoved) {
    EXPECT_EQ(LaunchPlan::recenteredFrame(QRect(5000, 0, 100, 100), {}, std::nullopt), std::nullopt);
    EXPECT_EQ(LaunchPlan::recenteredFrame(QRect(5000, 0, 100, 100), {QRect(0, 0, 800, 600)}, std::nullopt),
              std::nullopt);
}

}  // namespace
}  // namespace sorvane::testing
