// SPDX-License-Identifier: GPL-3.0-or-later
// The landing's figures: the route count as it changes, the catalog size, the fixed trim range.
#include <gtest/gtest.h>

#include "core/profiles/bundled_profile_count.h"
#include "ui/shell/empty_desk_landing_model.h"

namespace sorvane {
namespace {

// Reads the landing's figures and steps the way a view would, as a list of maps addressed by
// position and key. This helper picks one figure from a freshly read list, so a change to the
// route count shows up on the next call. The index must be in range, which the first test
// establishes by asserting three figures.
QVariantMap figure(const EmptyDeskLandingModel& model, int index) {
    return model.figures().at(index).toMap();
}

TEST(EmptyDeskLandingModel, FiguresReadRoutesProfilesAndSafetyInThatOrder) {
    EmptyDeskLandingModel model;
    ASSERT_EQ(model.figures().size(), 3);
    struct Case {
        int index;
        QString title;
        QString value;
        QString note;
    };
    // The profile count is taken from the catalog's own constant, so adding profiles does not
    // break this row. A new model has no routes and shows "0".
    for (const Case& c : {Case{0, "Routes", "0", "saved app desks"},
                          Case{1, "Profiles", QString::number(kBundledProfileCount), "bundled AutoEq"},
                          Case{2, "Safety", "+/-12", "dB trim ceiling"}}) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(figure(model, c.index).value("title").toString(), c.title);
        EXPECT_EQ(figure(model, c.index).value("value").toString(), c.value);
        EXPECT_EQ(figure(model, c.index).value("note").toString(), c.note);
    }
}

TEST(EmptyDeskLandingModel, TheRoutesFigureFollowsTheCountAndTheProfilesFigureHasNoGrouping) {
    EmptyDeskLandingModel model;
    int announced = 0;
    QObject::connect(&model, &EmptyDeskLandingModel::routeCountChanged, [&] { ++announced; });
    // Four digits are the shortest number that would show a thousands separator, so 1234 also
    // proves that the route count is not grouped.
    model.setRouteCount(1234);
    EXPECT_EQ(figure(model, 0).value("value").toString(), QStringLiteral("1234"));
    EXPECT_EQ(announced, 1);
    // A comma and a no-break space are both separators that locale-aware formatting can insert, so
    // each is ruled out.
    EXPECT_FALSE(figure(model, 1).value("value").toString().contains(QLatin1Char(',')));
    EXPECT_FALSE(figure(model, 1).value("value").toString().contains(QChar(0x00A0)));
}

TEST(EmptyDeskLandingModel, ThreeNumberedStepsInOrder) {
    const QVariantList steps = EmptyDeskLandingModel().steps();
    ASSERT_EQ(steps.size(), 3);
    const QStringList titles{"Route an app", "Shape the tone", "Pin the chain"};
    // Steps are numbered from 1 while the list starts at 0, hence i + 1 below.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].toMap().value("number").toString(), QString::number(i + 1));
        EXPECT_EQ(steps[i].toMap().value("title").toString(), titles[i]);
        EXPECT_FALSE(steps[i].toMap().value("detail").toString().isEmpty());
    }
}

}  // namespace
}  // namespace sorvane
