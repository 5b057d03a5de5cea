// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/layout_bar_model.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Checks what the layouts bar offers for a stored list: its menu entries, its title and the name
// it proposes for a new layout. Each test starts from the same four layouts, one of which belongs
// to a place and therefore does not count as a user layout. Tests then change the active id or
// replace the list, and read the model again.
QVariantMap layout(const QString& id, const QString& name, const QString& ownerPlaceID = QString()) {
    return {{"id", id}, {"name", name}, {"ownerPlaceID", ownerPlaceID}};
}

struct LayoutBarModelTest : ::testing::Test {
    LayoutBarModel model;

    void SetUp() override {
        model.setLayouts({layout("A1", "Evening"), layout("P1", "Home default", "PLACE-1"), layout("B2", "Work"),
                          layout("C3", "Gaming")});
    }
};

TEST_F(LayoutBarModelTest, ListsOnlyUserLayoutsInStoreOrderAndMarksTheActiveOne) {
    // The lower-case id must still find the stored "B2", so ids are matched without regard to
    // case.
    model.setActiveLayoutID("b2");
    const QVariantList entries = model.userLayouts();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].toMap()["name"], "Evening");
    EXPECT_EQ(entries[1].toMap()["name"], "Work");
    EXPECT_EQ(entries[2].toMap()["name"], "Gaming");
    EXPECT_FALSE(entries[0].toMap()["isActive"].toBool());
    EXPECT_TRUE(entries[1].toMap()["isActive"].toBool());
    EXPECT_TRUE(model.hasUserLayouts());
}

TEST_F(LayoutBarModelTest, TitleIsTheActiveLayoutsNameInUpperCaseAndPlaceDefaultsCount) {
    EXPECT_EQ(model.title(), "LAYOUTS");
    model.setActiveLayoutID("B2");
    EXPECT_EQ(model.title(), "WORK");
    // A place's automatic default names the title although the menu leaves it out, unmarked.
    model.setActiveLayoutID("P1");
    EXPECT_EQ(model.title(), "HOME DEFAULT");
    for (const QVariant& entry : model.userLayouts()) EXPECT_FALSE(entry.toMap()["isActive"].toBool());
    // An id that names no stored layout.
    model.setActiveLayoutID("GONE");
    EXPECT_EQ(model.title(), "LAYOUTS");
}

TEST_F(LayoutBarModelTest, UpperCasingFollowsUnicodeNotTheLocale) {
    model.setLayouts({layout("I1", "istanbul straße")});
    model.setActiveLayoutID("I1");
    // The ß expands to SS, so a title can be longer than its name: 15 characters become 16 here.
    EXPECT_EQ(model.title(), QString::fromUtf8("ISTANBUL STRASSE"));
}

TEST_F(LayoutBarModelTest, SuggestsTheNextNumberAfterTheUserLayouts) {
    // Three user layouts give 3 + 1 = 4, with the place default left out; with that default alone,
    // the count is 0 and the suggestion is 1.
    EXPECT_EQ(model.suggestedName(), "Layout 4");
    model.setLayouts({layout("P1", "Home default", "PLACE-1")});
    EXPECT_EQ(model.suggestedName(), "Layout 1");
    EXPECT_FALSE(model.hasUserLayouts());
    EXPECT_TRUE(model.userLayouts().isEmpty());
}

}  // namespace
}  // namespace sorvane
