// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/save_layout_sheet_model.h"

#include <QStandardItemModel>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "ui/kit/name_entry.h"

namespace sorvane {
namespace {

// Checks the sheet for saving a layout: the chips that preview the routes, the hint about location
// switching, and the name field. Routes come from an item model whose display names are found
// through a named role, and the sheet model follows that list while it is open. The chip counts
// run as a parameterised suite, the rest as single tests.
constexpr int displayNameRole = Qt::UserRole + 3;

// A route list with the store's role name for display names.
std::unique_ptr<QStandardItemModel> routeList(int count) {
    auto routes = std::make_unique<QStandardItemModel>();
    routes->setItemRoleNames({{displayNameRole, "displayName"}});
    for (int index = 1; index <= count; ++index) {
        auto* item = new QStandardItem;
        item->setData(QStringLiteral("App %1").arg(index), displayNameRole);
        routes->appendRow(item);
    }
    return routes;
}

struct ChipCase {
    int routeCount;
    int chipCount;
    // Names the routes beyond the five shown: 12 routes give 12 - 5 = 7, and five or fewer give no
    // text.
    QString overflow;
};

class DeskChipsTest : public ::testing::TestWithParam<ChipCase> {};

TEST_P(DeskChipsTest, ShowsTheFirstFiveRoutesAndCountsTheRest) {
    const auto routes = routeList(GetParam().routeCount);
    SaveLayoutSheetModel model;
    model.setRoutes(routes.get());
    const QStringList chips = model.deskChipNames();
    ASSERT_EQ(chips.size(), GetParam().chipCount);
    // The case without routes has no first chip, and first() must not be called on an empty list.
    if (!chips.isEmpty()) {
        EXPECT_EQ(chips.first(), "App 1");
    }
    EXPECT_EQ(model.overflowText(), GetParam().overflow);
}

INSTANTIATE_TEST_SUITE_P(RouteCounts, DeskChipsTest,
                         ::testing::Values(ChipCase{0, 0, ""}, ChipCase{5, 5, ""}, ChipCase{6, 5, "+1 more"},
                                           ChipCase{12, 5, "+7 more"}));

TEST(SaveLayoutSheetModel, FollowsRoutesAddedWhileOpen) {
    const auto routes = routeList(5);
    SaveLayoutSheetModel model;
    model.setRoutes(routes.get());
    int changes = 0;
    // Connected after setRoutes, so the count covers the appended row alone.
    QObject::connect(&model, &SaveLayoutSheetModel::routesChanged, [&] { ++changes; });
    routes->appendRow(new QStandardItem);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model.overflowText(), "+1 more");
}

TEST(SaveLayoutSheetModel, WarnsOnlyWhileAPlaceIsChosenAndSwitchingIsOff) {
    SaveLayoutSheetModel model;
    model.setSelectedPlaceID("PLACE-1");
    EXPECT_FALSE(model.showsSwitchingOffHint()) << "no saved places";
    // The hint needs a chosen place, a list of saved places and switching off; each step here
    // changes one of them.
    model.setPlaces({QVariantMap{{"id", "PLACE-1"}, {"name", "Studio"}}});
    EXPECT_TRUE(model.showsSwitchingOffHint());
    model.setSelectedPlaceID(QString());
    EXPECT_FALSE(model.showsSwitchingOffHint()) << "\"None\" chosen";
    model.setSelectedPlaceID("PLACE-1");
    model.setLocationSwitchingEnabled(true);
    EXPECT_FALSE(model.showsSwitchingOffHint()) << "switching on";
}

TEST(NameEntry, TrimsBothEndsAndRefusesABlankName) {
    NameEntry entry;
    EXPECT_FALSE(entry.isSavable());
    entry.setText(" \n\t ");
    EXPECT_FALSE(entry.isSavable());
    entry.setText("  Late  night\n");
    EXPECT_TRUE(entry.isSavable());
    // The two spaces inside the name stay, since trimming touches the ends alone.
    EXPECT_EQ(entry.trimmed(), "Late  night");
}

}  // namespace
}  // namespace sorvane
