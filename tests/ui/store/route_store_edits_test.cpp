// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/store/band_habit.h"
#include "core/support/settings_registry.h"
#include "route_store_fixture.h"

namespace sorvane::testing {
namespace {

// Drives the route store's edit calls (band and channel gains, trim, genre, correction) and
// compares what each leaves behind: the route record, the DSP chain built for that route, the
// listening habit kept in settings, the features counted as used and the pending save. Direct
// setters change record and chain at once, while glide requests on a live route move with the
// meter ticks, so those tests advance the clock themselves. Tests that look at pending saves first
// run the delayed work left by their setup.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class RouteStoreEditsTest : public RouteStoreFixture {
protected:
    std::vector<double> habit() const {
        // A missing key reads as an empty vector, so a test can tell "nothing was ever recorded"
        // from ten recorded zeros.
        return defaults.get<std::vector<double>>(settings::bandHabit.key).value_or(std::vector<double>{});
    }
    // The gain in the route's record. It is read apart from chainGainOf because the two differ
    // during a glide. The route must exist and the band must be in range, since neither is checked
    // here.
    double gainOf(RouteStore& store, const support::Uuid& id, std::size_t band) const {
        return store.route(id)->customEQBands[band].gainDb;
    }
    // The gain the route's DSP chain holds for the band, which moves ahead of the record while a
    // glide runs.
    double chainGainOf(RouteStore& store, const support::Uuid& id, std::size_t band) const {
        return store.dspChain(id)->customEQ().bands()[band].gainDb;
    }
    bool usedFeature(RouteStore& store, RetentionFeature feature) const {
        return store.retention().state().featuresUsed.count(feature) != 0;
    }
    // A profile with one peaking filter is enough here: the tests look at whether a correction is
    // present and at its id, not at the curve.
    static HeadphoneProfile profile(const std::string& id) {
        return HeadphoneProfile(id, "Test Phones", "Test", std::nullopt, HeadphoneProfile::ProfileType::parametric, -2,
                                {ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, 1000, 3, 1)}, std::nullopt,
                                std::nullopt, std::nullopt, false);
    }
};

TEST_F(RouteStoreEditsTest, TheBandSliderRoundsHalvesAwayFromZeroLimitsTheRouteButNotTheHabit) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    struct Row {
        const char* label;
        double gain;
        double stored;
        double habit;
    };
    // Each habit value is 0.15 of the rounded gain, before the route's limit of 12 is applied:
    // 14.6 rounds to 15, the route stores 12 and the habit takes 15 * 0.15 = 2.25.
    const Row rows[] = {
        {"2.5 rounds up", 2.5, 3, 0.45},
        {"-2.5 rounds down", -2.5, -3, -0.45},
        {"0.49 rounds to zero", 0.49, 0, 0},
        {"14.6 is limited, the habit moves toward 15", 14.6, 12, 2.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Each row needs an empty habit, because a new gain is blended into the old value: after
        // the first row, -3 would otherwise give 0.45 + (-3 - 0.45) * 0.15 instead of -0.45.
        defaults.remove(settings::bandHabit.key);
        store->setBandGain(row.gain, 4, id);
        EXPECT_EQ(gainOf(*store, id, 4), row.stored);
        EXPECT_EQ(chainGainOf(*store, id, 4), row.stored);
        ASSERT_EQ(habit().size(), 10u);
        EXPECT_NEAR(habit()[4], row.habit, 1e-12);
    }
    // Runs the save left by the rows above, so that a pending save below could only come from the
    // next edit.
    runDelayed();
    store->setBandGain(12.2, 4, id);
    EXPECT_FALSE(store->hasPendingSave()) << "an unchanged band writes nothing";
    EXPECT_NEAR(habit()[4], 2.25 + (12 - 2.25) * 0.15, 1e-12) << "but still feeds the habit";
}

TEST_F(RouteStoreEditsTest, AnUnknownRouteRecordsOnlyTheHabitAndTheFeatureAndNonFiniteGainsNothing) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    runDelayed();
    const auto before = store->routes();

    // Non-finite values have to be dropped before the habit is fed, since a single NaN blended in
    // would stay in that band's average.
    store->setBandGain(nan, 2, id);
    store->setChannelBandGain(nan, 2, 0, id);
    store->setOutputTrim(std::numeric_limits<double>::infinity(), id);
    EXPECT_TRUE(habit().empty());
    EXPECT_FALSE(usedFeature(*store, RetentionFeature::equalizer));

    const auto unknown = support::Uuid::random();
    // These calls come before the band edit below because that one does mark the equalizer as
    // used, even for a route that doesn't exist.
    store->setGenre(GenrePreset::edm, unknown);
    store->setChannelBandGain(3, 2, 0, unknown);
    store->resetCustomEQ(unknown);
    store->setMute(true, unknown);
    store->setOutputTrim(-3, unknown);
    store->toggleCorrectionBypass(unknown);
    store->addCorrectionProfile(profile("p1"), unknown);
    EXPECT_FALSE(usedFeature(*store, RetentionFeature::genre));
    EXPECT_FALSE(usedFeature(*store, RetentionFeature::correction));
    EXPECT_FALSE(usedFeature(*store, RetentionFeature::equalizer));
    store->setBandGain(6, 2, unknown);
    EXPECT_EQ(store->routes(), before);
    EXPECT_FALSE(store->hasPendingSave());
    ASSERT_EQ(habit().size(), 10u);
    // The habit becomes 6 * 0.15 = 0.9, and the bias taken from it is 0.3 of that, 0.27.
    EXPECT_NEAR(habit()[2], 0.9, 1e-12);
    EXPECT_NEAR(store->userBandBias()[2], 0.27, 1e-12);
    EXPECT_TRUE(usedFeature(*store, RetentionFeature::equalizer));
}

TEST_F(RouteStoreEditsTest, ChannelBandGainsAreDeltasFromTheSharedBandInAPaddedTable) {
    auto [store, id] = surroundPlayerRoute();
    ASSERT_EQ(store->eqChannelCount(id), 6);

    store->setBandGain(4, 5, id);
    // The call takes the gain wanted on the channel, not the delta: -8.4 against the shared 4 is a
    // difference of -12.4, stored as -12. The table grows only as far as channel 3, so it has four
    // rows although the route has six channels.
    store->setChannelBandGain(-8.4, 5, 3, id);
    std::vector<std::vector<double>> expected(4, std::vector<double>(10, 0.0));
    expected[3][5] = -12;
    EXPECT_EQ(store->route(id)->channelEQDeltasDb, expected);
    EXPECT_EQ(store->dspChain(id)->customEQ().channelDeltasDb(), expected);

    // With six channels and ten bands, channel 6 and band 10 are each one past the end. Channel 5
    // exists but has no row yet, and resetting it must not add one.
    store->setChannelBandGain(3, 5, 6, id);
    store->setChannelBandGain(3, 10, 0, id);
    store->resetChannelEQ(5, id);
    EXPECT_EQ(store->route(id)->channelEQDeltasDb, expected) << "out-of-range channels and bands do nothing";

    // Resetting one channel zeroes its row and keeps the table's length; only the reset without a
    // channel, further down, empties the table.
    store->resetChannelEQ(3, id);
    EXPECT_EQ(store->route(id)->channelEQDeltasDb, std::vector<std::vector<double>>(4, std::vector<double>(10, 0.0)));
    store->setChannelBandGain(1, 0, 0, id);
    store->resetChannelEQ(std::nullopt, id);
    EXPECT_TRUE(store->route(id)->channelEQDeltasDb.empty()) << "an empty table, not rows of zeros";
    EXPECT_FALSE(store->dspChain(id)->customEQ().hasChannelDeltas());
}

TEST_F(RouteStoreEditsTest, GlidesOnALiveRouteReachTheirTargetsOverTicksAndTheRecordFollowsEveryThirdTick) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    runDelayed();

    store->requestBandGain(6, 0, id, true);
    store->requestTrim(-3, id);
    EXPECT_EQ(gainOf(*store, id, 0), 0) << "a glide request touches neither record nor chain";
    EXPECT_EQ(chainGainOf(*store, id, 0), 0);
    std::vector<double> chainSteps;
    std::vector<double> recordSteps;
    for (int tick = 1; tick <= 8; ++tick) {
        // Time moves only here, so each pass is exactly one tick of a thirtieth of a second.
        uptime += 1.0 / 30;
        store->meterTickBody();
        chainSteps.push_back(chainGainOf(*store, id, 0));
        recordSteps.push_back(gainOf(*store, id, 0));
        EXPECT_EQ(store->hasPendingSave(), false) << "the trim still glides at tick " << tick;
    }
    // The band moves 0.8 dB per tick: seven ticks reach 5.6, and the eighth lands on 6 exactly
    // rather than overshooting to 6.4.
    for (int tick = 0; tick < 7; ++tick) EXPECT_NEAR(chainSteps[tick], 0.8 * (tick + 1), 1e-9) << tick;
    EXPECT_EQ(chainSteps[7], 6);
    // The index is one less than the tick: the record is written at ticks 3 (2.4) and 6 (4.8),
    // holds its value in between, and takes the final 6 at tick 8 without waiting for tick 9.
    EXPECT_NEAR(recordSteps[1], 0, 1e-9);
    EXPECT_NEAR(recordSteps[2], 2.4, 1e-9);
    EXPECT_NEAR(recordSteps[4], 2.4, 1e-9);
    EXPECT_NEAR(recordSteps[5], 4.8, 1e-9);
    EXPECT_EQ(recordSteps[7], 6);
    // The trim needs more ticks than the band. The limit of 30 ends the loop if no save ever
    // comes, and the checks below then fail instead of hanging.
    for (int tick = 9; tick <= 30 && store->hasPendingSave() == false; ++tick) {
        uptime += 1.0 / 30;
        store->meterTickBody();
    }
    EXPECT_EQ(store->route(id)->outputTrimDb, -3);
    EXPECT_TRUE(store->hasPendingSave()) << "one save once the last glide arrived";

    store->resetCustomEQ(id);
    store->setOutputTrim(2, id);
    // If this glide outlived the direct edit that follows, stopping the route would land the trim
    // on -6 instead of 2.
    store->requestTrim(-6, id);
    store->setOutputTrim(2, id);
    store->stopAudio(id);
    EXPECT_EQ(gainOf(*store, id, 0), 0) << "stopping lands the glide";
    EXPECT_EQ(store->route(id)->outputTrimDb, 2) << "a direct trim edit ends the trim glide";
    store->requestBandGain(5, 1, id, true);
    EXPECT_EQ(gainOf(*store, id, 1), 5) << "a stopped route takes a glide request at once";
}

TEST_F(RouteStoreEditsTest, CorrectionEditsKeepTheirBypassRulesAndTheQsFollowGenreAndCorrection) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->setGenre(GenrePreset::edm, id);
    const auto edm = qVector(GenrePreset::edm);
    for (std::size_t band = 0; band < 10; ++band)
        EXPECT_NEAR(store->route(id)->customEQBands[band].q, edm[band], 1e-12);

    // Turns the bypass on while no profile is set, so that adding one can be seen to clear it.
    store->toggleCorrectionBypass(id);
    store->addCorrectionProfile(profile("p1"), id);
    EXPECT_FALSE(store->route(id)->correctionBypassed);
    EXPECT_EQ(store->route(id)->correctionProfileID, "p1");
    EXPECT_FALSE(store->dspChain(id)->correctionEQ().isBypassed());
    for (std::size_t band = 0; band < 10; ++band) {
        // With a correction in place, each Q is three quarters of the square root of 2 plus a
        // quarter of the genre's own: a genre Q of 1 would become about 1.31.
        EXPECT_NEAR(store->route(id)->customEQBands[band].q, 0.75 * std::sqrt(2.0) + 0.25 * edm[band], 1e-12);
        EXPECT_EQ(store->dspChain(id)->beatMeter().isBandActive(static_cast<std::int64_t>(band)),
                  band == 0 || band == 1 || band == 4 || band == 6 || band == 7);
    }
    EXPECT_TRUE(usedFeature(*store, RetentionFeature::correction));

    store->toggleCorrectionBypass(id);
    store->removeCorrectionProfile(id);
    EXPECT_TRUE(store->route(id)->correctionBypassed) << "removing keeps the bypass";
    EXPECT_FALSE(store->route(id)->correctionProfileID);
    // Without a profile the Q is the genre's own again, even though the bypass is still on.
    EXPECT_NEAR(store->route(id)->customEQBands[3].q, edm[3], 1e-12);
}

// Application routes play to the default output whatever they stored; the player deck plays to its
// chosen device.
TEST_F(RouteStoreEditsTest, MultichannelOutputIsJudgedOnTheDeviceTheRoutePlaysTo) {
    const auto surround = hw.addDevice({.uid = "surround", .name = "Surround", .outputStreamChannels = {2, 8}});
    hw.addDevice({.uid = "stereo", .name = "Stereo", .outputStreamChannels = {2}});
    hw.setDefaultOutputDevice(surround);
    // No device with the uid "gone" is ever added, so this choice can't be resolved, while
    // "stereo" below exists and would give a different answer from the surround default if it were
    // used.
    AppRoute appChosenGone(support::Uuid::random(), "org.example.A", "A", std::string("gone"), std::nullopt);
    AppRoute appChosenStereo(support::Uuid::random(), "org.example.C", "C", std::string("stereo"), std::nullopt);
    AppRoute followsDefault(support::Uuid::random(), "org.example.B", "B", std::nullopt, std::nullopt);
    AppRoute playerChosenGone(support::Uuid::random(), RouteStore::playerBundleID, "Local Library", std::string("gone"),
                              std::nullopt);
    playerChosenGone.kind = RouteKind::localPlayer;
    // The routes have to be in the settings before makeStore, because the store reads its saved
    // routes from there.
    ASSERT_TRUE(RouteStatePersistence(defaults).write(*RouteStatePersistence::encode(
        {std::nullopt, {appChosenGone, appChosenStereo, followsDefault, playerChosenGone}})));
    auto store = makeStore();
    store->outputDevices().refresh();
    runMain();
    EXPECT_TRUE(store->outputSupportsMultichannel(appChosenGone.id));
    EXPECT_TRUE(store->outputSupportsMultichannel(appChosenStereo.id));
    EXPECT_TRUE(store->outputSupportsMultichannel(QString::fromStdString(appChosenStereo.id.toString())));
    EXPECT_TRUE(store->outputSupportsMultichannel(followsDefault.id));
    // An id without a route is judged on the default output, like an application route.
    EXPECT_TRUE(store->outputSupportsMultichannel(support::Uuid::random()));
    EXPECT_FALSE(store->outputSupportsMultichannel(playerChosenGone.id))
        << "a missing chosen device is not the default";
    // The same application routes must now answer the other way, which shows that the answer
    // follows the current default and isn't kept from the first look.
    hw.setDefaultOutputDevice(speakers);
    store->outputDevices().refresh();
    runMain();
    EXPECT_FALSE(store->outputSupportsMultichannel(followsDefault.id));
    EXPECT_FALSE(store->outputSupportsMultichannel(appChosenGone.id));
}

}  // namespace
}  // namespace sorvane::testing
