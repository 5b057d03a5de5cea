// SPDX-License-Identifier: GPL-3.0-or-later
// The correction lane against a route store over the simulated hardware: the profile row's texts
// and symbol, the TRIM and Q MODE stats, the three states of the lane and when its beat border
// shows.
#include <gtest/gtest.h>

#include "core/profiles/bundled_profile_catalog.h"
#include "store/route_store_fixture.h"
#include "support/shipped_translation.h"
#include "support/table_translator.h"
#include "ui/editor/correction_lane_model.h"

namespace sorvane::testing {
namespace {

// Builds profiles that differ only in the arguments; id, model name and source stay fixed. Since
// the id is the same each time, a second profile added to a route brings new data under an id the
// store already knows, and the lane still has to show the new data.
HeadphoneProfile profileWith(std::optional<HeadphoneWearStyle> wearStyle, double preampDb, int filterCount,
                             std::optional<std::string> measuredBy = std::nullopt) {
    // The parentheses select the count-and-value constructor, so 11 gives eleven equal filters.
    // The count must not be negative, because it converts to an unsigned size.
    std::vector<ParametricFilterSpec> filters(
        filterCount, ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, 1000, -2, 1.0));
    // "Studio One" is what modelName() must give back, and "AutoEq" is the source that the detail
    // line falls back on when measuredBy is empty.
    return HeadphoneProfile("LANE-1", "Studio One", "AutoEq", std::move(measuredBy),
                            HeadphoneProfile::ProfileType::parametric, preampDb, filters, std::nullopt, std::nullopt,
                            wearStyle, false);
}

TEST(CorrectionLaneTextsTest, SymbolFollowsTheWearStyle) {
    const std::pair<std::optional<HeadphoneWearStyle>, const char*> cases[] = {
        {HeadphoneWearStyle::inEar, "earbuds"},
        {HeadphoneWearStyle::earbud, "earbuds"},
        {HeadphoneWearStyle::overEar, "headphones"},
        {HeadphoneWearStyle::onEar, "headphones"},
        {std::nullopt, "ear"},
    };
    for (const auto& [style, symbol] : cases) EXPECT_EQ(CorrectionLaneModel::iconName(style), symbol);
}

TEST(CorrectionLaneTextsTest, DetailLineNamesWhoMeasuredTheProfileSoTwoOfOneModelDiffer) {
    const ShippedTranslation english("en");
    // Stops here if the English table is absent: Qt would then put only the number into the source
    // text and give "11 filter(s)", and each comparison below would fail for that reason.
    ASSERT_TRUE(english.installed());
    EXPECT_EQ(CorrectionLaneModel::detailLine(profileWith(HeadphoneWearStyle::overEar, -6.3, 11, "crinacle")),
              QStringLiteral("crinacle \u00B7 Over-ear \u00B7 preamp -6.3 dB \u00B7 11 filters"));
    // Both profiles are equal but for the measurer, so only that name can make the lines differ.
    EXPECT_NE(CorrectionLaneModel::detailLine(profileWith(HeadphoneWearStyle::overEar, -6.3, 11, "Innerfidelity")),
              CorrectionLaneModel::detailLine(profileWith(HeadphoneWearStyle::overEar, -6.3, 11, "crinacle")));
}

TEST(CorrectionLaneTextsTest, DetailLineAndTrimSpeakTheInterfaceLanguage) {
    // Each entry gives context, source text and translation. The pattern has no separator between
    // %1 and %2, so the wear part has to bring its own, and the decimal mark is translated
    // separately from the sentence.
    const TableTranslator german{{"HeadphoneWearStyle", "Over-ear", QStringLiteral("Ohrumschlie\u00DFend")},
                                 {"ShownNumber", ".", QStringLiteral(",")},
                                 {"sorvane::CorrectionLaneModel", "%1%2 \u00B7 preamp %3 dB \u00B7 %n filter(s)",
                                  QStringLiteral("%1%2 \u00B7 Vorverst\u00E4rkung %3 dB \u00B7 %n Filter")}};
    EXPECT_EQ(
        CorrectionLaneModel::detailLine(profileWith(HeadphoneWearStyle::overEar, -6.3, 11, "crinacle")),
        QStringLiteral("crinacle \u00B7 Ohrumschlie\u00DFend \u00B7 Vorverst\u00E4rkung -6,3 dB \u00B7 11 Filter"));
    EXPECT_EQ(CorrectionLaneModel::trimText(-2), "-2,0 dB");
}

TEST(CorrectionLaneTextsTest, DetailLineNamesTheLibraryWearPreampAndFilterCount) {
    const ShippedTranslation english("en");
    ASSERT_TRUE(english.installed());
    EXPECT_EQ(CorrectionLaneModel::detailLine(profileWith(HeadphoneWearStyle::inEar, -6.3, 11)),
              QStringLiteral("Bundled correction library: AutoEq \u00B7 IEM \u00B7 preamp -6.3 dB \u00B7 11 filters"));
    // With no wear style its segment goes together with its separator, and a count of 1 takes the
    // singular. 2.25 is exact in binary, a true tie, and rounds to the even digit: 2.2, not 2.3.
    EXPECT_EQ(CorrectionLaneModel::detailLine(profileWith(std::nullopt, 2.25, 1)),
              QStringLiteral("Bundled correction library: AutoEq \u00B7 preamp 2.2 dB \u00B7 1 filter"));
    EXPECT_EQ(CorrectionLaneModel::trimText(-2), "-2.0 dB");
    // Another exact tie that goes to the even digit. A positive trim carries no plus sign here.
    EXPECT_EQ(CorrectionLaneModel::trimText(3.25), "3.2 dB");
}

class CorrectionLaneModelTest : public RouteStoreFixture {
protected:
    // The app is added before the store is made and the route created, and the lane gets its store
    // before the route id, which it takes as text.
    void SetUp() override {
        addApp("org.example.Player");
        store = makeStore();
        routeID = addRouteFor(*store, "org.example.Player");
        lane.setStore(store.get());
        lane.setRouteID(QString::fromStdString(routeID.toString()));
    }

    // Declared before the lane and so destroyed after it, because the lane is given a plain
    // pointer to this store.
    std::unique_ptr<RouteStore> store;
    support::Uuid routeID;
    CorrectionLaneModel lane;
};

TEST_F(CorrectionLaneModelTest, MovesBetweenNoProfileActiveAndBypassed) {
    EXPECT_FALSE(lane.hasProfile());
    EXPECT_EQ(lane.modelName(), "");

    // One call both stores the profile and selects it for the route; the lane shows it with no
    // further step.
    store->addCorrectionProfile(profileWith(HeadphoneWearStyle::overEar, -6.3, 11), routeID);
    EXPECT_TRUE(lane.hasProfile());
    EXPECT_EQ(lane.modelName(), "Studio One");
    EXPECT_EQ(lane.iconName(), "headphones");
    EXPECT_FALSE(lane.isBypassed());

    lane.toggleBypass();
    EXPECT_TRUE(lane.isBypassed());
    // Asks the store too, since a lane that only kept the flag for itself would pass the check
    // above.
    EXPECT_TRUE(store->route(routeID)->correctionBypassed);

    // A profile chosen over a bypassed one leaves the lane active.
    store->addCorrectionProfile(profileWith(HeadphoneWearStyle::inEar, -1, 3), routeID);
    EXPECT_FALSE(lane.isBypassed());
    EXPECT_EQ(lane.iconName(), "earbuds");

    lane.remove();
    EXPECT_FALSE(lane.hasProfile());
    EXPECT_FALSE(store->route(routeID)->correctionProfileID.has_value());
}

// The preamp of -6.3 and the trim of -2 differ on purpose: a stat read from the profile would show
// -6.3 dB.
TEST_F(CorrectionLaneModelTest, StatsShowTheRouteTrimAndGenreNotTheProfilePreamp) {
    store->addCorrectionProfile(profileWith(std::nullopt, -6.3, 4), routeID);
    store->setOutputTrim(-2, routeID);
    store->setGenre(GenrePreset::hipHop, routeID);
    EXPECT_EQ(lane.trimText(), "-2.0 dB");
    EXPECT_EQ(lane.qModeText(), "HIP-HOP");
}

TEST_F(CorrectionLaneModelTest, BeatBorderShowsOnlyWhileALiveRouteHasAnActiveProfile) {
    store->startAudio(routeID, false);
    // Without a running engine the next check would pass for the wrong reason, as no border shows
    // on a route that is not live.
    ASSERT_TRUE(store->liveEngines().contains(routeID));
    EXPECT_FALSE(lane.showsPulse());

    store->addCorrectionProfile(profileWith(HeadphoneWearStyle::onEar, 0, 2), routeID);
    EXPECT_TRUE(lane.showsPulse());
    lane.toggleBypass();
    EXPECT_FALSE(lane.showsPulse());
    lane.toggleBypass();
    EXPECT_TRUE(lane.showsPulse());

    // The profile is still active at this point, so only the stopped audio can hide the border.
    store->stopAudio(routeID);
    EXPECT_FALSE(lane.showsPulse());
}

TEST_F(CorrectionLaneModelTest, AChosenCatalogProfileIsAddedToTheRoute) {
    // An id that the catalog does not know leaves the route as it was.
    lane.choose(QStringLiteral("no-such-profile"));
    EXPECT_FALSE(lane.hasProfile());

    // The lane is handed no catalog, so the id has to come from the shared one. The entry is
    // copied, which keeps it valid after the decoded list is gone.
    const auto bundled = BundledProfileCatalog::shared().decodeAllProfiles().front();
    lane.choose(QString::fromStdString(bundled.id));
    EXPECT_TRUE(lane.hasProfile());
    EXPECT_EQ(lane.modelName(), QString::fromStdString(bundled.modelName));
}

}  // namespace
}  // namespace sorvane::testing
