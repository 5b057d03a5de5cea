// SPDX-License-Identifier: GPL-3.0-or-later
// The tone desk's faders against a route store over the simulated hardware: which value each fader
// shows, where its values go, the channel selector and the AI Tune facts it hands on.
#include <gtest/gtest.h>

#include "store/route_store_fixture.h"
#include "ui/editor/band_desk_model.h"
#include "ui/editor/band_fader_model.h"

namespace sorvane::testing {
namespace {

// Each test builds a route, points the desk at it through attach, and compares what faderList
// shows with what commit leaves in the store. A commit lands in one of three places depending on
// the fader's mode: the master gains, the chosen channel's deltas or the AI tweaks. Deltas and
// tweaks are stored relative to the value beneath them, while the fader shows the sum. Tests also
// change the store directly and expect the desk's next answer to follow.
class BandDeskModelTest : public RouteStoreFixture {
protected:
    void attach(RouteStore& store, const support::Uuid& id) {
        desk.setStore(&store);
        desk.setRouteID(QString::fromStdString(id.toString()));
    }

    std::vector<double> gains(RouteStore& store, const support::Uuid& id) {
        std::vector<double> list;
        for (const auto& band : store.route(id)->customEQBands) list.push_back(band.gainDb);
        return list;
    }

    BandDeskModel desk;
};

TEST_F(BandDeskModelTest, MasterFadersPreviewWhileDraggingAndRoundOnCommit) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    attach(*store, id);

    const auto fader = desk.faderList().at(3);
    EXPECT_EQ(fader.mode, BandDeskModel::FaderMode::master);
    EXPECT_TRUE(fader.hasLockAction);
    EXPECT_TRUE(fader.wholeDecibelSteps);
    // A drag already writes to the route, rounded to whole decibels: 4.4 becomes 4. The commit
    // rounds 5.5 up to 6.
    desk.liveChange(3, 4.4);
    EXPECT_EQ(store->route(id)->customEQBands[3].gainDb, 4);
    desk.commit(3, 5.5);
    EXPECT_EQ(store->route(id)->customEQBands[3].gainDb, 6);
    EXPECT_EQ(desk.faderList().at(3).band.gainDb, 6);
}

TEST_F(BandDeskModelTest, KeyStepsThroughTheFaderBringABandBackToZero) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    attach(*store, id);
    store->setBandGain(2, 4, id);

    BandFaderModel fader;
    // Each key step ends in a commit on band 4, so the loop passes through both models and the
    // store.
    QObject::connect(&fader, &BandFaderModel::commit, [&](double gain) { desk.commit(4, gain); });
    for (int step = 0; step < 2; ++step) {
        // The list is read again for each step, so the second one starts from 1 and not from the
        // old 2, and ends at exactly 0.
        const auto shown = desk.faderList().at(4);
        fader.setGainDb(shown.band.gainDb);
        fader.setWholeDecibelSteps(shown.wholeDecibelSteps);
        fader.keyStep(-1);
    }
    EXPECT_EQ(store->route(id)->customEQBands[4].gainDb, 0);
}

TEST_F(BandDeskModelTest, ChannelModeEditsTheChosenChannelsDeltas) {
    auto [store, id] = surroundPlayerRoute();
    attach(*store, id);
    // The gain comes first and the band second, so this puts band 2 at 3 dB. Without a delta the
    // channel fader below shows the same 3.
    store->setBandGain(3, 2, id);
    ASSERT_EQ(desk.channelCount(), 6);

    const QVariantList chips = desk.channelChips();
    ASSERT_EQ(chips.size(), 6);
    EXPECT_EQ(chips[0].toMap()["label"], "C1");
    EXPECT_EQ(chips[5].toMap()["label"], "C6");

    desk.toggleChannel(1);
    EXPECT_EQ(desk.editingChannel(), 1);
    const auto fader = desk.faderList().at(2);
    EXPECT_EQ(fader.mode, BandDeskModel::FaderMode::channel);
    EXPECT_FALSE(fader.hasLockAction);
    EXPECT_FALSE(fader.isAILocked);
    EXPECT_EQ(fader.band.gainDb, 3);

    // The fader sets the total for the channel: 7.4 rounds to 7, and the store keeps the
    // difference from the master's 3, which is 4.
    desk.commit(2, 7.4);
    EXPECT_EQ(store->route(id)->customEQBands[2].gainDb, 3) << "the master gain stays";
    EXPECT_EQ(store->route(id)->channelEQDeltasDb.at(1).at(2), 4);
    EXPECT_EQ(desk.faderList().at(2).band.gainDb, 7);
    EXPECT_TRUE(desk.channelChips()[1].toMap()["hasDelta"].toBool());
    EXPECT_TRUE(desk.channelChips()[1].toMap()["isOn"].toBool());

    // Removes the channel's delta, so its fader falls back from 7 to the master's 3.
    desk.matchMaster();
    EXPECT_FALSE(desk.channelChips()[1].toMap()["hasDelta"].toBool());
    EXPECT_EQ(desk.editingChannel(), 1) << "match master keeps the channel chosen";
    EXPECT_EQ(desk.faderList().at(2).band.gainDb, 3);

    // Choosing another channel switches to it directly, and choosing the same one again returns to
    // the master, as editMaster does.
    desk.toggleChannel(4);
    EXPECT_EQ(desk.editingChannel(), 4);
    desk.toggleChannel(4);
    EXPECT_FALSE(desk.editingChannel());
    desk.toggleChannel(0);
    desk.editMaster();
    EXPECT_FALSE(desk.editingChannel());
}

TEST_F(BandDeskModelTest, ChannelChoiceEndsWhenTheRouteLosesThatChannel) {
    auto [store, id] = surroundPlayerRoute();
    attach(*store, id);
    desk.toggleChannel(4);
    ASSERT_EQ(desk.editingChannel(), 4);

    // Two channels remain, so index 4 no longer exists. The choice has to lapse although nobody
    // calls the desk to change it.
    store->setMultichannelOutput(false);
    ASSERT_EQ(store->eqChannelCount(id), 2);
    EXPECT_EQ(desk.channelCount(), 2);
    EXPECT_FALSE(desk.editingChannel());
    EXPECT_EQ(desk.faderList().at(0).mode, BandDeskModel::FaderMode::master);
    desk.commit(0, 5);
    EXPECT_EQ(store->route(id)->customEQBands[0].gainDb, 5) << "edits reach the master curve, not a lost channel";
}

TEST_F(BandDeskModelTest, StereoLabelsAndNoSelectorBelowTwoChannels) {
    struct Case {
        std::int64_t index, count;
        const char* want;
    };
    // Two channels are named L and R; the larger counts are numbered from one, so index 2 of 3 is
    // C3.
    for (const Case& c : {Case{0, 2, "L"}, Case{1, 2, "R"}, Case{0, 6, "C1"}, Case{2, 3, "C3"}, Case{7, 8, "C8"}}) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(BandDeskModel::channelLabel(c.index, c.count), c.want);
    }
    // A single channel leaves nothing to choose, so even index 0 is refused. With two channels,
    // index 1 is still valid and 2 is past the end.
    EXPECT_EQ(BandDeskModel::validChannel(0, 1), std::nullopt);
    EXPECT_EQ(BandDeskModel::validChannel(1, 2), std::optional<std::int64_t>(1));
    EXPECT_EQ(BandDeskModel::validChannel(2, 2), std::nullopt);
}

TEST_F(BandDeskModelTest, AITuneTweaksUnlockedBandsAndLeavesLockedOnesToTheUser) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    attach(*store, id);
    // The scope switches recommendations on. Locking band 6 does not shorten the list, which still
    // has ten entries; the desk leaves the locked band's value out itself.
    store->aiTune().setAITuneScope(RecommendationScope::taste, id);
    store->aiTune().setBandAILocked(true, 6, id);
    const auto recommendations = store->aiTune().aiRecommendations(id);
    ASSERT_EQ(recommendations.size(), 10u);

    const auto faders = desk.faderList();
    EXPECT_EQ(faders.at(2).mode, BandDeskModel::FaderMode::aiTweak);
    EXPECT_FALSE(faders.at(2).wholeDecibelSteps);
    EXPECT_EQ(faders.at(2).aiRecommendationDb, recommendations[2].gainDb);
    EXPECT_TRUE(faders.at(2).aiActive);
    EXPECT_EQ(faders.at(6).mode, BandDeskModel::FaderMode::master);
    EXPECT_TRUE(faders.at(6).isAILocked);
    EXPECT_FALSE(faders.at(6).aiRecommendationDb);

    // The fader shows recommendation plus tweak, so only the 0.5 on top is stored. It keeps its
    // fraction because this mode does not use whole decibel steps.
    desk.commit(2, recommendations[2].gainDb + 0.5);
    EXPECT_EQ(store->route(id)->aiTuneTweaksDb[2], 0.5);

    // The toggle works both ways: band 6 was locked and becomes free, band 2 was free and becomes
    // locked.
    desk.toggleLock(6);
    EXPECT_FALSE(store->route(id)->aiLockedBands[6]);
    desk.toggleLock(2);
    EXPECT_TRUE(store->route(id)->aiLockedBands[2]);

    // A chosen channel takes precedence over AI Tune: band 3 is unlocked and would otherwise be a
    // tweak fader.
    desk.toggleChannel(1);
    const auto channelFader = desk.faderList().at(3);
    EXPECT_EQ(channelFader.mode, BandDeskModel::FaderMode::channel);
    EXPECT_FALSE(channelFader.aiActive);
    EXPECT_FALSE(channelFader.aiRecommendationDb);
}

TEST_F(BandDeskModelTest, RecommendationIsFoundByItsBandNotItsPlace) {
    // The static fader function takes the route and the recommendations as arguments, so this test
    // needs neither a store nor the desk.
    AppRoute route(support::Uuid::random(), "org.example.Player", "Player", std::nullopt, std::nullopt);
    route.aiTuneScope = RecommendationScope::song;
    // Out of band order, and without band 1.
    const std::vector<BandRecommendation> recommendations{{3, 4.0, "r3"}, {0, -2.0, "r0"}, {2, 1.0, "r2"}};
    struct Case {
        std::int64_t band;
        std::optional<double> want;
    };
    // A lookup by place would give band 0 the 4.0 that belongs to band 3. Band 1 has no entry and
    // band 9 lies beyond the list, so both show no recommendation.
    for (const Case& c : {Case{0, -2.0}, Case{1, std::nullopt}, Case{2, 1.0}, Case{3, 4.0}, Case{9, std::nullopt}}) {
        SCOPED_TRACE(c.band);
        const auto fader = BandDeskModel::fader(route, route.customEQBands.at(static_cast<std::size_t>(c.band)),
                                                recommendations, std::nullopt);
        EXPECT_EQ(fader.aiRecommendationDb, c.want);
    }
}

TEST_F(BandDeskModelTest, BypassedEQDisablesEveryFaderInEveryMode) {
    auto [store, id] = surroundPlayerRoute();
    attach(*store, id);
    store->toggleCustomEQBypass(QString::fromStdString(id.toString()));
    // Here -1 means that no channel is chosen, which leaves the master faders; 2 switches the desk
    // to channel mode.
    for (int channel : {-1, 2}) {
        SCOPED_TRACE(channel);
        if (channel >= 0) desk.toggleChannel(channel);
        for (const auto& fader : desk.faderList()) EXPECT_TRUE(fader.isDisabled);
    }
}

}  // namespace
}  // namespace sorvane::testing
