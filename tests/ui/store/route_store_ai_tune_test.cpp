// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/models/genre_preset.h"
#include "core/support/settings_registry.h"
#include "route_store_fixture.h"
#include "support/fake_mpris_player.h"
#include "support/private_session_bus.h"
#include "support/table_translator.h"

namespace sorvane::testing {
namespace {

constexpr double pi = 3.14159265358979323846;

class RouteStoreAITuneTest : public RouteStoreFixture {
protected:
    // A refiner that keeps every request so the test answers it when it wants.
    struct PendingAnswer {
        OnDeviceModelRefiner::Context context;
        OnDeviceModelRefiner::Completion done;
    };

    std::unique_ptr<RouteStore> makeStoreWithRefiner() {
        RouteStoreEnvironment env = environment();
        env.refinerFetch = [this](const OnDeviceModelRefiner::Context& context, OnDeviceModelRefiner::Completion done) {
            pendingAnswers.push_back({context, std::move(done)});
        };
        return std::make_unique<RouteStore>(std::move(env), false);
    }

    std::vector<double> gains(const RouteStore& store, const support::Uuid& id) const {
        std::vector<double> values;
        const auto record = store.route(id);
        for (const EQBandState& band : record->customEQBands) values.push_back(band.gainDb);
        return values;
    }

    // One meter tick half a second of wall clock after the previous one.
    void tickAfterHalfASecond(RouteStore& store) {
        now = support::Date(now.secondsSince2001() + 0.5);
        uptime += 0.5;
        store.meterTickBody();
    }

    std::vector<PendingAnswer> pendingAnswers;
};

TEST_F(RouteStoreAITuneTest, SwitchingOnRampsAndSwitchingOffKeepsTheBands) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");

    store->aiTune().setAITweak(5, 2, id);
    EXPECT_EQ(store->route(id)->aiTuneTweaksDb[2], 0.0) << "a tweak while AI Tune is off";

    store->aiTune().setAITuneScope(RecommendationScope::taste, id);
    ASSERT_TRUE(store->aiTune().aiApplyPhase(id));
    EXPECT_EQ(store->aiTune().aiApplyPhase(id)->kind, AIApplyPhase::Kind::ramping);
    EXPECT_EQ(store->aiTune().aiApplyPhase(id)->step, 1);
    ASSERT_EQ(store->aiTune().aiRecommendations(id).size(), 10u);

    store->aiTune().setAITweak(20, 2, id);
    const double recommended = store->aiTune().aiRecommendations(id)[2].gainDb;
    EXPECT_EQ(store->route(id)->customEQBands[2].gainDb, 12.0);
    EXPECT_EQ(store->route(id)->aiTuneTweaksDb[2], 12.0 - recommended);

    const std::vector<double> before = gains(*store, id);
    store->aiTune().setAITuneScope(std::nullopt, id);
    EXPECT_FALSE(store->route(id)->aiTuneScope);
    EXPECT_EQ(gains(*store, id), before);
    EXPECT_TRUE(store->aiTune().aiRecommendations(id).empty());
    EXPECT_FALSE(store->aiTune().aiStatusLine(id));
    EXPECT_EQ(store->route(id)->aiTuneTweaksDb[2], 12.0 - recommended) << "tweaks outlive switching off";
}

TEST_F(RouteStoreAITuneTest, StatusLineFollowsScopeTasteAndPolish) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    const std::string rock(displayName(GenrePreset::rock));
    const std::string range = "full ±12 dB tweak range on every band";

    struct Row {
        const char* name;
        std::optional<RecommendationScope> scope;
        std::optional<GenrePreset> genre;
        std::optional<std::string> line;
    };
    const Row rows[] = {
        {"off", std::nullopt, std::nullopt, std::nullopt},
        {"taste without history", RecommendationScope::taste, std::nullopt, "no listening history yet · " + range},
        {"taste with a genre", RecommendationScope::taste, GenrePreset::rock, "your taste: " + rock + " · " + range},
        {"song not yet analysed", RecommendationScope::song, std::nullopt, "listening to the song… · " + range},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store->aiTune().setAIGenrePreference(row.genre, id);
        store->aiTune().setAITuneScope(row.scope, id);
        const auto line = store->aiTune().aiStatusLine(id);
        EXPECT_EQ(line ? std::optional(line->toStdString()) : std::nullopt, row.line);
    }
    EXPECT_FALSE(store->aiTune().aiStatusLine(support::Uuid::random()));
}

// The model's answer reaches the bands while it is current; an answer to a request made before the
// scope changed is dropped.
TEST_F(RouteStoreAITuneTest, ALiveRouteTakesTheModelsAnswerOnlyWhileItIsCurrent) {
    addApp("org.example.Player");
    auto store = makeStoreWithRefiner();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    ASSERT_TRUE(store->liveEngines().count(id));

    store->aiTune().setAITuneScope(RecommendationScope::taste, id);
    ASSERT_EQ(pendingAnswers.size(), 1u);
    store->aiTune().setAITuneScope(RecommendationScope::song, id);
    pendingAnswers[0].done(OnDeviceModelRefiner::Refinement{std::vector<double>(10, 1.0), "late"});
    runMain();
    EXPECT_EQ(store->shortcutPulseCount(), 0);
    EXPECT_EQ(store->aiTune().aiStatusLine(id)->toStdString().find("polish"), std::string::npos);

    store->aiTune().setAITuneScope(RecommendationScope::taste, id);
    ASSERT_EQ(pendingAnswers.size(), 2u);
    const auto baseline = store->aiTune().aiRecommendations(id);
    pendingAnswers[1].done(OnDeviceModelRefiner::Refinement{std::vector<double>(10, -1.5), "warmer"});
    runMain();
    EXPECT_EQ(store->shortcutPulseCount(), 1);
    EXPECT_EQ(store->shortcutActivityLabel(), "AI polish applied");
    EXPECT_NE(store->aiTune().aiStatusLine(id)->toStdString().find("polish applied"), std::string::npos);
    const auto polished = store->aiTune().aiRecommendations(id);
    ASSERT_EQ(polished.size(), baseline.size());
    for (std::size_t band = 0; band < polished.size(); ++band) {
        SCOPED_TRACE(band);
        EXPECT_DOUBLE_EQ(polished[band].gainDb, baseline[band].gainDb - 1.5);
    }
}

// The label beside the activity light is read from the translation the store's texts are kept in.
TEST_F(RouteStoreAITuneTest, ThePolishLabelIsShownInTheUsersLanguage) {
    const TableTranslator german{
        {"sorvane::RouteStore", "AI polish applied", QStringLiteral("KI-Feinschliff angewendet")}};
    addApp("org.example.Player");
    auto store = makeStoreWithRefiner();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    store->aiTune().setAITuneScope(RecommendationScope::taste, id);
    ASSERT_EQ(pendingAnswers.size(), 1u);
    pendingAnswers[0].done(OnDeviceModelRefiner::Refinement{std::vector<double>(10, -1.5), "warmer"});
    runMain();
    EXPECT_EQ(store->shortcutActivityLabel().toStdString(), "KI-Feinschliff angewendet");
}

// The meter tick steps AI Tune every half second of wall clock: nineteen steps finish the ramp,
// and then every band sits at its target.
TEST_F(RouteStoreAITuneTest, TheMeterTickCarriesTheRampIntoTracking) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->startAudio(id, false);
    store->aiTune().setAIGenrePreference(GenrePreset::rock, id);
    store->aiTune().setAITuneScope(RecommendationScope::taste, id);
    ASSERT_EQ(store->aiTune().aiApplyPhase(id)->step, 1);

    store->meterTickBody();
    store->meterTickBody();
    EXPECT_EQ(store->aiTune().aiApplyPhase(id)->step, 2) << "the first tick steps, the next waits half a second";
    const double stepped = now.secondsSince2001();
    for (const auto& [after, step] : {std::pair{0.45, 2}, std::pair{0.5, 3}}) {
        now = support::Date(stepped + after);
        store->meterTickBody();
        EXPECT_EQ(store->aiTune().aiApplyPhase(id)->step, step) << after << " s after the last step";
    }
    for (int tick = 0; tick < 17; ++tick) tickAfterHalfASecond(*store);
    EXPECT_EQ(store->aiTune().aiApplyPhase(id)->kind, AIApplyPhase::Kind::tracking);
    tickAfterHalfASecond(*store);

    const auto targets = store->aiTune().aiRecommendations(id);
    ASSERT_EQ(targets.size(), 10u);
    for (std::size_t band = 0; band < targets.size(); ++band) {
        SCOPED_TRACE(band);
        EXPECT_NEAR(store->route(id)->customEQBands[band].gainDb, targets[band].gainDb, 1e-9);
    }
    EXPECT_NE(std::count_if(targets.begin(), targets.end(), [](const auto& r) { return r.gainDb != 0; }), 0);
}

// The recommendations are kept until something drops them; a change of a band's lock does, so the
// next read computes them from what holds now (here the band habit, which alone drops nothing). A
// lock that changes nothing keeps them.
TEST_F(RouteStoreAITuneTest, AChangedBandLockDropsTheKeptRecommendations) {
    addApp("org.example.Player");
    auto store = makeStore();
    const auto id = addRouteFor(*store, "org.example.Player");
    store->aiTune().setAIGenrePreference(GenrePreset::rock, id);
    store->aiTune().setAITuneScope(RecommendationScope::taste, id);
    const auto gainsOf = [](const std::vector<BandRecommendation>& recommendations) {
        std::vector<double> values;
        for (const BandRecommendation& band : recommendations) values.push_back(band.gainDb);
        return values;
    };

    struct Row {
        const char* label;
        bool locked;
        std::int64_t band;
        double habitDb;  // the hand-set average on every band, read back as a bias of up to ±2 dB
        bool recomputed;
    };
    const Row rows[] = {
        {"locking a free band", true, 3, 10, true}, {"locking it again", true, 3, -10, false},
        {"unlocking it", false, 3, -3.4, true},     {"a band past the last", true, 10, 3.4, false},
        {"a negative band", true, -1, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::vector<double> kept = gainsOf(store->aiTune().aiRecommendations(id));
        defaults.set(settings::bandHabit.key, std::vector<double>(10, row.habitDb));
        ASSERT_EQ(gainsOf(store->aiTune().aiRecommendations(id)), kept) << "the habit alone drops nothing";
        store->aiTune().setBandAILocked(row.locked, row.band, id);
        EXPECT_EQ(gainsOf(store->aiTune().aiRecommendations(id)) != kept, row.recomputed);
    }
    EXPECT_FALSE(store->route(id)->aiLockedBands[3]) << "the unlock is kept in the record";
}

// A store whose now-playing observer listens to a private session bus with one MPRIS player on it,
// and an application that plays a tone.
class RouteStoreNowPlayingTest : public RouteStoreFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning());
        playerConnection = bus.connect("player");
        player =
            std::make_unique<FakeMprisPlayer>(playerConnection, "org.mpris.MediaPlayer2.tonal", "org.example.Tonal");
        player->play(mprisMetadata("First", {"Band"}, "Album", {"Rock"}, 200'000'000), "Playing");
        ASSERT_TRUE(player->publish());

        RouteStoreEnvironment env = environment();
        env.sessionBus = bus.connect("store");
        store = std::make_unique<RouteStore>(std::move(env), false);
        store->nowPlaying().start();
        ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return store->nowPlaying().current().has_value(); }));
        bundleID = store->nowPlaying().current()->sourceBundleID;

        hw.addProcess({.pid = nextPid++, .bundleID = bundleID, .runningOutput = true, .signal = tone});
        id = addRouteFor(*store, bundleID);
        store->startAudio(id, false);
        ASSERT_TRUE(store->liveEngines().count(id));
    }

    void TearDown() override {
        store.reset();
        player.reset();
    }

    static float tone(std::uint64_t frame, std::uint32_t) {
        return 0.3f * static_cast<float>(std::sin(2 * pi * 1000.0 * static_cast<double>(frame) / 48000.0));
    }

    void announce(const QString& title, const QString& playbackStatus = "Playing") {
        player->play(mprisMetadata(title, {"Band"}, "Album", {"Rock"}, 200'000'000), playbackStatus);
        ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] {
            const auto& current = store->nowPlaying().current();
            return current && current->title == title.toStdString() &&
                   current->isPlaying == (playbackStatus == "Playing");
        }));
    }

    // Feeds the route's capture in real time until AI Tune reports a confident analysis.
    bool analyseUntilConfident() {
        const auto aggregates = hw.liveAggregateDevices();
        if (aggregates.empty()) return false;
        for (int round = 0; round < 150; ++round) {
            for (int cycle = 0; cycle < 10; ++cycle) {
                hw.runCaptureCycle(aggregates.front(), 480);
                hw.runRenderCycle(speakers, 480);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto line = store->aiTune().aiStatusLine(id);
            if (line && line->startsWith("song analysis live")) return true;
        }
        return false;
    }

    // Feeds the route's capture `seconds` of stereo silence, ten seconds a cycle at most (the song
    // clock counts frames, not what they hold), then runs the meter tick that takes the AI step.
    void capture(double seconds) {
        const auto aggregates = hw.liveAggregateDevices();
        ASSERT_FALSE(aggregates.empty());
        constexpr std::uint32_t cycleFrames = 480000;
        std::vector<float> silence(2 * cycleFrames, 0.0f);
        auto frames = static_cast<std::uint64_t>(std::llround(seconds * 48000));
        while (frames > 0) {
            const auto cycle = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, cycleFrames));
            AudioBuffer buffer{2, cycle * 2 * static_cast<std::uint32_t>(sizeof(float)), silence.data()};
            const AudioBufferList input{1, &buffer};
            hw.deliverInput(aggregates.front(), &input);
            frames -= cycle;
        }
        // The AI step, which ends learning, runs on a meter tick half a second after the last one.
        now = support::Date(now.secondsSince2001() + 0.5);
        store->meterTickBody();
    }

    PrivateSessionBus bus;
    QDBusConnection playerConnection{QString()};
    std::unique_ptr<FakeMprisPlayer> player;
    std::unique_ptr<RouteStore> store;
    std::string bundleID;
    support::Uuid id;
};

TEST_F(RouteStoreNowPlayingTest, ANewSongStartsANewCycleAndTheFinishedSongIsRemembered) {
    store->aiTune().setAITuneScope(RecommendationScope::song, id);
    ASSERT_TRUE(store->aiTune().activeSongContexts().count(id));
    EXPECT_EQ(store->aiTune().activeSongContexts().at(id).key, SongMemoryStore::key("First", "Band"));
    EXPECT_EQ(store->aiTune().songMemoryStatus(*store->route(id)), SongMemoryStatus::learning);

    announce("Second");
    ASSERT_TRUE(store->aiTune().activeSongContexts().count(id));
    const auto& context = store->aiTune().activeSongContexts().at(id);
    EXPECT_EQ(context.key, SongMemoryStore::key("Second", "Band"));
    EXPECT_TRUE(context.timelineAligned);
    EXPECT_EQ(context.expectedDurationSeconds, 200.0);
    EXPECT_EQ(store->aiTune().aiApplyPhase(id)->kind, AIApplyPhase::Kind::settling);

    ASSERT_TRUE(analyseUntilConfident());
    const std::string key = *SongMemoryStore::key("Second", "Band");
    EXPECT_FALSE(store->aiTune().songMemories().memory(key));
    store->stopAudio(id);
    EXPECT_FALSE(store->aiTune().activeSongContexts().count(id));
    const auto remembered = store->aiTune().songMemories().memory(key);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->genre, "Rock");
}

TEST_F(RouteStoreNowPlayingTest, ARouteWithoutSongScopeLearnsTheSongWithoutTouchingTheBands) {
    const auto before = store->route(id)->customEQBands;
    announce("Second");
    ASSERT_TRUE(store->aiTune().activeSongContexts().count(id));
    EXPECT_EQ(store->aiTune().activeSongContexts().at(id).key, SongMemoryStore::key("Second", "Band"));
    EXPECT_EQ(store->route(id)->customEQBands, before);
    EXPECT_FALSE(store->aiTune().aiApplyPhase(id));

    announce("Second", "Paused");
    EXPECT_EQ(store->aiTune().activeSongContexts().at(id).key, SongMemoryStore::key("Second", "Band"))
        << "a pause keeps the song";
}

// Without song-scope AI Tune a song is learned only for its first 660 s: at 659.9 s of song clock the
// analysis goes on, at 660 s the song is filed and the route, still live, learns no more.
TEST_F(RouteStoreNowPlayingTest, LearningASongEndsAfter660SecondsOfItsAudio) {
    announce("Second");
    ASSERT_TRUE(store->aiTune().activeSongContexts().count(id));
    ASSERT_EQ(hw.liveAggregateDevices().size(), 1u);
    capture(659.9);
    EXPECT_TRUE(store->aiTune().activeSongContexts().count(id)) << "still learning at 659.9 s";
    capture(0.1);
    EXPECT_FALSE(store->aiTune().activeSongContexts().count(id)) << "filed at 660 s";
    EXPECT_TRUE(store->liveEngines().count(id));
    EXPECT_FALSE(store->aiTune().aiApplyPhase(id));
}

// Audio that arrives while the player says it is paused is not the song's: the 660 s of learning
// count only what played.
TEST_F(RouteStoreNowPlayingTest, AudioWhileThePlayerIsPausedIsNotSongTime) {
    announce("Second");
    ASSERT_TRUE(store->aiTune().activeSongContexts().count(id));
    capture(600.0);
    // The player reports where it stands: resuming there goes on with the song, not from its start.
    player->setPositionMicroseconds(600'000'000);
    announce("Second", "Paused");
    capture(120.0);
    EXPECT_TRUE(store->aiTune().activeSongContexts().count(id)) << "600 s played, 120 s paused";
    announce("Second");
    capture(59.9);
    EXPECT_TRUE(store->aiTune().activeSongContexts().count(id)) << "659.9 s played";
    capture(0.1);
    EXPECT_FALSE(store->aiTune().activeSongContexts().count(id)) << "filed at 660 s played";
}

// A player that says it is paused counts as silent for automatic activation until it plays again.
TEST_F(RouteStoreNowPlayingTest, APausedPlayerLetsItsAutomaticRouteGo) {
    store->setActivationMode(RouteActivationMode::automatic, id);
    ASSERT_TRUE(store->liveEngines().count(id));
    announce("First", "Paused");
    EXPECT_FALSE(store->liveEngines().count(id));
    announce("First", "Playing");
    EXPECT_TRUE(store->liveEngines().count(id));
}

}  // namespace
}  // namespace sorvane::testing
