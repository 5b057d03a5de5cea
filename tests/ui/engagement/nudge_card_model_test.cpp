// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/nudge_card_model.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Checks that the card model turns a nudge's name into an icon, a title and a detail, and gives
// empty text for a name it does not know. Each row of the table runs as its own test with a new
// model. Icon and title are compared exactly, while the detail only has to be present, so its
// wording can change freely.
struct NudgeCase {
    const char* nudge;
    const char* icon;
    const char* title;
};

class NudgeCardModelTest : public ::testing::TestWithParam<NudgeCase> {};

TEST_P(NudgeCardModelTest, ShowsEachNudgesOwnSymbolTitleAndDetail) {
    NudgeCardModel model;
    model.setNudge(GetParam().nudge);
    EXPECT_EQ(model.iconName(), GetParam().icon);
    EXPECT_EQ(model.title(), GetParam().title);
    EXPECT_FALSE(model.detail().isEmpty());
}

// A row added here becomes a test without further code. Tests are numbered by position, so
// inserting a row in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Nudges, NudgeCardModelTest,
    ::testing::Values(NudgeCase{"activationSuccess", "checkmark.seal.fill", "Your sound desk is saved"},
                      NudgeCase{"tryTuning", "slider.vertical.3", "Give this route its own sound"},
                      NudgeCase{"addCorrection", "headphones", "Correct your headphones"},
                      NudgeCase{"enableAuto", "dot.radiowaves.left.and.right", "Let this route follow playback"},
                      NudgeCase{"launchAtLogin", "power", "Have Zephra ready after login"},
                      NudgeCase{"feedback", "exclamationmark.bubble", "Is routing giving you trouble?"}));

TEST(NudgeCardModel, AnUnknownNudgeShowsNothing) {
    NudgeCardModel model;
    model.setNudge("someday");
    EXPECT_TRUE(model.title().isEmpty());
    EXPECT_TRUE(model.detail().isEmpty());
    EXPECT_TRUE(model.iconName().isEmpty());
}

}  // namespace
}  // namespace sorvane
