// SPDX-License-Identifier: GPL-3.0-or-later
// The route store on a real PipeWire session: routes switched on, automatic and ended by their
// application, two live at once, and the desk restored by the next store.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/store/route_state_persistence.h"
#include "pipewire_tools/session_tools.h"
#include "platform/pipewire/pipewire_audio_hardware.h"
#include "route_store_test_environment.h"
#include "ui/store/route_store.h"

namespace sorvane::testing {
namespace {

using namespace testing_tools;

constexpr double kSineRms = 0.25 / 1.4142135623730951;
constexpr double kHalfVolt = 0.5011872336272722;  // -6 dB

// How many eventfd descriptors this process holds.
int eventDescriptorCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == "anon_inode:[eventfd]" && !error) ++count;
    }
    return count;
}

class RouteStorePipeWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        restoreSessionOutputs();
        hardware = std::make_unique<PipeWireAudioHardware>();
        ASSERT_EQ(hardware->connectionStatus(), hardware_status::noError)
            << "These tests need a PipeWire session: run them through scripts/pipewire-session.sh.";
        // Application routes play on the default output, so the applications play there too and
        // that is where the tests listen.
        const auto device = hardware->defaultOutputDevice().value;
        ASSERT_TRUE(device);
        const auto uid = hardware->deviceUID(*device).value;
        ASSERT_TRUE(uid);
        speakers = *uid;
        sine = folder.path() + "/sine.raw";
        otherSine = folder.path() + "/other.raw";
        writeSineFile(sine, 0.25f, 440.0, 60.0);
        writeSineFile(otherSine, 0.25f, 660.0, 60.0);
    }

    RouteStoreEnvironment environment() {
        const auto started = std::chrono::steady_clock::now();
        return makeRouteStoreTestEnvironment({
            .hardware = *hardware,
            .defaults = defaults,
            .network = network,
            .positions = positions,
            .delivery = delivery,
            .notifications = notifications,
            .onMain =
                [](std::function<void()> work) {
                    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
                },
            .onMainAfter =
                [](double delay, std::function<void()> work) {
                    QTimer::singleShot(std::chrono::milliseconds(static_cast<int>(delay * 1000)),
                                       QCoreApplication::instance(), std::move(work));
                },
            .uptime =
                [started] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); },
            .now = [] { return support::Date::now(); },
            .sessionBusName = QStringLiteral("zephra-store-pipewire-test-no-bus"),
        });
    }

    // Makes `nodeName` the output the user chose as the default, and waits until the layer sees it so.
    bool chooseDefaultOutput(const std::string& nodeName) {
        if (!runCommand({"pw-metadata", "0", "default.configured.audio.sink", "{ \"name\": \"" + nodeName + "\" }",
                         "Spa:String:JSON"}))
            return false;
        return waitUntil(
            [&] {
                const auto device = hardware->defaultOutputDevice().value;
                return device && hardware->deviceUID(*device).value == nodeName;
            },
            kHangBound);
    }

    // Runs the event loop until `done` holds (bounded by what only a hang exceeds).
    static bool settle(const std::function<bool()>& done, std::chrono::milliseconds timeout = kHangBound) {
        return waitUntil(
            [&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                return done();
            },
            timeout);
    }

    std::unique_ptr<ChildProcess> play(const std::string& file, const std::string& bundleID) {
        return std::make_unique<ChildProcess>(std::vector<std::string>{"pw-cat", "--playback", "--target", speakers,
                                                                       "-P", "{ application.id = " + bundleID + " }",
                                                                       "--format", "f32", "--rate", "48000",
                                                                       "--channels", "2", "--latency", "1024", "-"},
                                              file);
    }

    support::Uuid addRoute(RouteStore& store, const std::string& bundleID) {
        EXPECT_TRUE(settle([&] {
            const auto& entries = store.availableProcesses();
            return std::any_of(entries.begin(), entries.end(),
                               [&](const ProcessDiscoveryService::Entry& entry) { return entry.bundleID == bundleID; });
        })) << bundleID
            << " never showed up";
        store.addRoute(QString::fromStdString(bundleID));
        return *store.selectedRouteID();
    }

    // Waits until the store's process list shows `bundleID` playing.
    static bool seenPlaying(RouteStore& store, const std::string& bundleID) {
        return settle([&] {
            const auto& entries = store.availableProcesses();
            return std::any_of(entries.begin(), entries.end(), [&](const ProcessDiscoveryService::Entry& entry) {
                return entry.bundleID == bundleID && entry.isRunningOutput;
            });
        });
    }

    // The speakers' level once it is within `tolerance` of `expected`, recording a second of audio at a
    // time while the store's main thread keeps running; the last level when it never gets there (a
    // bound only a wrong level reaches, not a loaded machine).
    double levelAt(double expected, double tolerance) {
        double last = 0;
        settle(
            [&] {
                last = rms(recordSinkFrames(speakers, 48000, folder.path()), 19200);
                return std::abs(last - expected) <= tolerance;
            },
            std::chrono::seconds(30));
        return last;
    }

    // The level of one application's tone on the speakers once `done` accepts it, recording a second
    // at a time while the store's main thread keeps running; the last level when it never does.
    double toneAt(double frequency, const std::function<bool(double)>& done) {
        double last = 0;
        settle(
            [&] {
                last = toneLevel(recordSinkFrames(speakers, 48000, folder.path()), frequency, 19200);
                return done(last);
            },
            std::chrono::seconds(30));
        return last;
    }

    // The speakers' level after the store had a moment to act.
    double levelNow() {
        settle([] { return false; }, std::chrono::milliseconds(500));
        return rms(recordSinkFrames(speakers, 48000, folder.path()), 19200);
    }

    // The level of `sink` once it carries the application through a route whose trim sets it apart
    // from the application alone: heard, and not at the application's own level. On a loaded machine
    // the tap takes the stream over a while after the route went live, and the level glides to the
    // trim's, so this records until it has and two seconds in a row agree.
    double processedLevelAt(const std::string& sink) {
        double level = 0;
        double previous = -1;
        settle(
            [&] {
                previous = level;
                level = rms(recordSinkFrames(sink, 48000, folder.path()), 19200);
                return level > 0.2 * kSineRms && std::abs(level - kSineRms) > 0.03 &&
                       std::abs(level - previous) < 0.003;
            },
            std::chrono::seconds(30));
        return level;
    }

    TemporaryFolder folder;
    std::string speakers;
    std::string sine;
    std::string otherSine;
    std::unique_ptr<PipeWireAudioHardware> hardware;
    support::UserDefaults defaults;
    QNetworkAccessManager network;
    std::shared_ptr<FakePositionSource> positions = std::make_shared<FakePositionSource>();
    RecordingAnalyticsDelivery delivery;
    ScriptedNotificationCoordinator notifications;
};

TEST_F(RouteStorePipeWireTest, RoutesCarryTheirApplicationsProcessedAndTheNextStoreRestoresTheDeskIdle) {
    auto store = std::make_unique<RouteStore>(environment(), true);
    auto player = play(sine, "org.example.StorePlayer");
    const auto playerRoute = addRoute(*store, "org.example.StorePlayer");
    ASSERT_NEAR(levelAt(kSineRms, 0.01), kSineRms, 0.01) << "the application plays on its own first";

    // On: the speakers get the application through the route's chain, and a trim of -6 dB halves it.
    store->setActivationMode(RouteActivationMode::on, playerRoute);
    ASSERT_TRUE(settle([&] { return store->liveEngines().count(playerRoute) == 1; }));
    EXPECT_EQ(store->route(playerRoute)->health, RouteHealth::verified);
    const double routed = levelNow();
    ASSERT_GT(routed, 0.5 * kSineRms) << "the routed application is heard";
    // On a live route the trim glides (6 dB/s on the meter tick): let the main thread run meanwhile,
    // since recording the speakers blocks it.
    store->requestTrim(-6, playerRoute);
    settle([] { return false; }, std::chrono::milliseconds(1500));
    const double trimmed = kHalfVolt * routed;
    EXPECT_NEAR(levelAt(trimmed, 0.01), trimmed, 0.01);

    // Auto: the route goes live when its application plays; two routes live at once, both heard.
    auto radio = play(otherSine, "org.example.StoreRadio");
    const auto radioRoute = addRoute(*store, "org.example.StoreRadio");
    store->setActivationMode(RouteActivationMode::automatic, radioRoute);
    EXPECT_TRUE(settle([&] { return store->liveEngines().size() == 2; }));
    const double both = std::hypot(trimmed, routed);
    EXPECT_NEAR(levelAt(both, 0.02), both, 0.02);

    // The application quits: its route ends and says why.
    player->stop(SIGTERM);
    EXPECT_TRUE(settle([&] { return store->route(playerRoute)->health == RouteHealth::lost; }));
    EXPECT_FALSE(store->liveEngines().count(playerRoute));
    EXPECT_EQ(store->lastStartError(playerRoute), std::optional<std::string>("source app stopped"));
    EXPECT_TRUE(store->liveEngines().count(radioRoute));
    EXPECT_NEAR(levelAt(routed, 0.02), routed, 0.02) << "the other route plays on";

    // A second store on the same settings finds the same desk with nothing running yet.
    store->flushPendingSave();
    const auto firstRoutes = store->routes();
    store->prepareForQuit();
    store.reset();
    RouteStore restored(environment(), false);
    ASSERT_EQ(restored.routes().size(), firstRoutes.size());
    for (std::size_t i = 0; i < firstRoutes.size(); ++i) {
        SCOPED_TRACE(firstRoutes[i].bundleID);
        EXPECT_EQ(restored.routes()[i].id, firstRoutes[i].id);
        EXPECT_EQ(restored.routes()[i].outputTrimDb, firstRoutes[i].outputTrimDb);
        EXPECT_EQ(restored.routes()[i].activationMode, firstRoutes[i].activationMode);
        EXPECT_EQ(restored.routes()[i].health, RouteHealth::idle);
    }
    EXPECT_TRUE(restored.liveEngines().empty());
}

// The output a route plays on goes away: the application route carries on, processed, on the new
// default output; the player deck plays only on the device it was given, and stops.
TEST_F(RouteStorePipeWireTest, AnApplicationRouteOutlivesItsOutputAndThePlayerDeckStopsWithIt) {
    NullSink doomed("zephra.store.doomed." + uniqueSuffix(), "Doomed Speakers");
    ASSERT_TRUE(doomed.created());
    ASSERT_TRUE(chooseDefaultOutput(doomed.nodeName()));
    AppRoute deck(support::Uuid::random(), RouteStore::playerBundleID, "Local Library", doomed.nodeName(),
                  std::nullopt);
    deck.kind = RouteKind::localPlayer;
    ASSERT_TRUE(RouteStatePersistence(defaults).write(*RouteStatePersistence::encode({std::nullopt, {deck}})));

    auto store = std::make_unique<RouteStore>(environment(), true);
    auto player = std::make_unique<ChildProcess>(
        std::vector<std::string>{"pw-cat", "--playback", "-P", "{ application.id = org.example.MovingPlayer }",
                                 "--format", "f32", "--rate", "48000", "--channels", "2", "--latency", "1024", "-"},
        sine);
    const auto route = addRoute(*store, "org.example.MovingPlayer");
    store->requestTrim(-6, route);  // tells the processed application from the application alone
    store->setActivationMode(RouteActivationMode::on, route);
    store->startAudio(deck.id, false);
    ASSERT_TRUE(settle([&] { return store->liveEngines().size() == 2; }));
    ASSERT_EQ(store->audioEngine(route)->routeFormat().outputDeviceUID, doomed.nodeName());
    const double processed = processedLevelAt(doomed.nodeName());
    ASSERT_GT(processed, 0.2 * kSineRms) << "the routed application is heard";
    ASSERT_GT(std::abs(processed - kSineRms), 0.03) << "and is heard through the route's chain, not on its own";

    doomed.destroy();
    EXPECT_TRUE(settle([&] {
        const auto* engine = store->audioEngine(route);
        return engine && engine->routeFormat().outputDeviceUID == speakers && !store->liveEngines().count(deck.id);
    })) << "the application route moves to the new default, the deck stops";
    EXPECT_TRUE(store->liveEngines().count(route));
    EXPECT_EQ(store->route(route)->health, RouteHealth::verified);
    EXPECT_EQ(store->lastStartError(route), std::nullopt);
    EXPECT_NEAR(levelAt(processed, 0.01), processed, 0.01) << "the speakers left get the processed application";
    // Blocked when the device list reports it first, lost when the loss does; either way it says why.
    const RouteHealth deckHealth = store->route(deck.id)->health;
    EXPECT_TRUE(deckHealth == RouteHealth::blocked || deckHealth == RouteHealth::lost) << rawValue(deckHealth);
    EXPECT_EQ(store->lastStartError(deck.id), std::optional<std::string>("output device unavailable"));
    store->prepareForQuit();
    EXPECT_TRUE(chooseDefaultOutput(speakers)) << "the session's speakers are the default again";
}

// Switching a route on brings the processed application to the speakers within moments. How long it
// took is logged, not checked: the figure depends on the machine.
TEST_F(RouteStorePipeWireTest, SwitchingOnBringsTheProcessedApplicationToTheSpeakers) {
    auto store = std::make_unique<RouteStore>(environment(), true);
    auto player = play(sine, "org.example.LatencyPlayer");
    const auto id = addRoute(*store, "org.example.LatencyPlayer");
    store->requestTrim(-12, id);  // the processed audio is far quieter than the application alone
    ASSERT_NEAR(levelAt(kSineRms, 0.01), kSineRms, 0.01);

    const std::string path = folder.path() + "/switch.raw";
    // The recorder asks the player's latency: a recorder that lowered the speakers' quantum would make
    // the move change the player's quantum, and under load the client library of this PipeWire
    // release can crash in its converter when that happens mid-cycle.
    ChildProcess recorder({"pw-cat", "--record", "--target", speakers, "-P", "{ stream.capture.sink = true }",
                           "--format", "f32", "--rate", "48000", "--channels", "2", "--latency", "1024", "-"},
                          {}, path);
    const auto recordedFrames = [&] {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        return error ? std::uintmax_t(0) : size / 8;
    };
    ASSERT_TRUE(waitUntil([&] { return recordedFrames() > 24000; }, kHangBound));
    const std::uintmax_t switchedAt = recordedFrames();
    // Moving the application's stream into the route stops it for a moment; that is not the
    // application pausing, and the route must not pause and start again over it.
    bool paused = false;
    QObject::connect(store.get(), &RouteStore::routesChanged, [&] {
        if (store->route(id) && store->route(id)->health == RouteHealth::paused) paused = true;
    });
    store->setActivationMode(RouteActivationMode::on, id);
    constexpr std::size_t block = 240;  // 5 ms
    // Processed audio: two blocks in a row neither silent nor as loud as the application alone (one
    // block could be the application's last few milliseconds).
    const auto firstProcessedFrame = [&]() -> std::optional<std::size_t> {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<float> samples(bytes.size() / 4);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
        const auto processed = [&](std::size_t frame) {
            const std::vector<float> slice(samples.begin() + frame * 2, samples.begin() + (frame + block) * 2);
            const double level = rms(slice, block);
            return level > 0.01 && level < 0.6 * kSineRms;
        };
        for (std::size_t frame = switchedAt; (frame + 2 * block) * 2 <= samples.size(); frame += block)
            if (processed(frame) && processed(frame + block)) return frame;
        return std::nullopt;
    };
    std::optional<std::size_t> firstProcessed;
    settle([&] { return (firstProcessed = firstProcessedFrame()).has_value(); });
    // The move has happened once processed audio plays; the store hears of it a moment later.
    settle([] { return false; }, std::chrono::milliseconds(500));
    recorder.stop(SIGINT);
    EXPECT_FALSE(paused) << "the route paused while its application kept playing";
    EXPECT_EQ(store->route(id)->health, RouteHealth::verified)
        << "last start error: " << store->lastStartError(id).value_or("none");
    ASSERT_TRUE(firstProcessed) << "no processed audio reached the speakers; recorded " << recordedFrames() - switchedAt
                                << " frames after the switch";
    std::printf("switch on to processed audio at the speakers: %.1f ms\n",
                1000.0 * static_cast<double>(*firstProcessed - switchedAt) / 48000.0);
}

// A speaker of the session, as the session made it: unplugged by destroying it, plugged again with
// the same name and priorities, so the session is whole again after the test.
class SessionSpeaker {
public:
    SessionSpeaker(std::string nodeName, std::string description, int priority)
        : nodeName_(std::move(nodeName)), description_(std::move(description)), priority_(priority) {}
    ~SessionSpeaker() {
        if (unplugged_) plug();
    }
    bool unplug() {
        unplugged_ = runCommand({"pw-cli", "destroy", nodeName_}).has_value();
        return unplugged_;
    }
    void plug() {
        createSpeakerSink(nodeName_, description_, priority_);
        unplugged_ = false;
    }

private:
    std::string nodeName_;
    std::string description_;
    int priority_;
    bool unplugged_ = false;
};

// The default output unplugged, then the other one so that none is left, then a fresh one plugged:
// the application route comes back on the fresh output, through its chain at its own level.
TEST_F(RouteStorePipeWireTest, AnApplicationRouteComesBackAtItsLevelOnAFreshOutputAfterEveryOutputWentAway) {
    ASSERT_EQ(speakers, "zephra.speakers.a") << "the session's default speakers";
    SessionSpeaker speakersA("zephra.speakers.a", "Speakers A", 2000);
    SessionSpeaker speakersB("zephra.speakers.b", "Speakers B", 1000);
    auto store = std::make_unique<RouteStore>(environment(), true);
    auto player = std::make_unique<ChildProcess>(
        std::vector<std::string>{"pw-cat", "--playback", "-P", "{ application.id = org.example.Survivor }", "--format",
                                 "f32", "--rate", "48000", "--channels", "2", "--latency", "1024", "-"},
        sine);
    const auto route = addRoute(*store, "org.example.Survivor");
    store->requestTrim(-6, route);  // tells the processed application from the application alone
    store->setActivationMode(RouteActivationMode::on, route);
    ASSERT_TRUE(settle([&] { return store->liveEngines().count(route) == 1; }));
    const double processed = processedLevelAt(speakers);
    ASSERT_GT(processed, 0.2 * kSineRms) << "the routed application is heard";
    ASSERT_GT(std::abs(processed - kSineRms), 0.03) << "and is heard through the route's chain, not on its own";
    const auto playsOn = [&](const std::string& uid) {
        const auto* engine = store->audioEngine(route);
        return engine && engine->routeFormat().outputDeviceUID == uid;
    };

    ASSERT_TRUE(speakersA.unplug());
    EXPECT_TRUE(settle([&] { return playsOn("zephra.speakers.b"); })) << "moves to the other output";
    ASSERT_TRUE(speakersB.unplug());
    // With no output left the session offers only its dummy output, if any.
    EXPECT_TRUE(settle([&] { return !playsOn("zephra.speakers.b"); })) << "leaves the unplugged output";

    NullSink fresh("zephra.store.fresh." + uniqueSuffix(), "Fresh Speakers");
    ASSERT_TRUE(fresh.created());
    EXPECT_TRUE(settle([&] { return playsOn(fresh.nodeName()) && store->liveEngines().count(route); }))
        << "comes back on the fresh output";
    EXPECT_EQ(store->route(route)->health, RouteHealth::verified)
        << "last start error: " << store->lastStartError(route).value_or("none");
    double level = 0;
    settle([&] {
        level = rms(recordSinkFrames(fresh.nodeName(), 48000, folder.path()), 19200);
        return std::abs(level - processed) <= 0.01;
    });
    EXPECT_NEAR(level, processed, 0.01) << "at its own level, in dB: " << 20 * std::log10(std::max(level, 1e-9));

    store->prepareForQuit();
    store.reset();
    fresh.destroy();
    speakersA.plug();
    speakersB.plug();
    EXPECT_TRUE(chooseDefaultOutput(speakers)) << "the session's speakers are the default again";
}

// A looping player: its process ends and a new one of the same application starts. The Auto route
// follows it, and the new process is heard through the route.
TEST_F(RouteStorePipeWireTest, AnAutoRouteFollowsItsApplicationIntoANewProcess) {
    auto store = std::make_unique<RouteStore>(environment(), true);
    auto player = play(sine, "org.example.Looper");
    const auto route = addRoute(*store, "org.example.Looper");
    store->requestTrim(-6, route);
    store->setActivationMode(RouteActivationMode::automatic, route);
    ASSERT_TRUE(settle([&] { return store->liveEngines().count(route) == 1; }));
    const double processed = processedLevelAt(speakers);
    ASSERT_GT(processed, 0.2 * kSineRms) << "the route is heard first";
    ASSERT_LT(processed, kSineRms - 0.03) << "through its chain";
    const AudioObjectId first = store->audioEngine(route)->processObjectID();

    player->stop(SIGTERM);
    player = play(sine, "org.example.Looper");
    EXPECT_TRUE(settle([&] {
        const auto* engine = store->audioEngine(route);
        return engine && engine->processObjectID() != first;
    })) << "the route captures the new process";
    EXPECT_NEAR(levelAt(processed, 0.01), processed, 0.01) << "and it is heard through the route at its level";
    EXPECT_EQ(store->route(route)->health, RouteHealth::verified);
    store->prepareForQuit();
}

// Two applications play at once with an Auto route each: only one route, the Auto winner, plays
// its application through its chain; the other application plays straight to the speakers, its
// route idle. When the winner's application ends, the other route goes live.
TEST_F(RouteStorePipeWireTest, TwoAutoRoutesLetOnlyTheWinnerLiveAndHandOverWhenItsApplicationEnds) {
    constexpr double kFirstTone = 440.0;  // sine
    constexpr double kOtherTone = 660.0;  // otherSine
    auto store = std::make_unique<RouteStore>(environment(), true);
    auto first = play(sine, "org.example.AutoFirst");
    auto other = play(otherSine, "org.example.AutoOther");
    const auto firstRoute = addRoute(*store, "org.example.AutoFirst");
    const auto otherRoute = addRoute(*store, "org.example.AutoOther");
    // The trim tells an application heard through its route from the application alone.
    store->requestTrim(-6, firstRoute);
    store->requestTrim(-6, otherRoute);
    // Auto picks among the applications it sees playing; with only one seen so far, that one would win.
    ASSERT_TRUE(seenPlaying(*store, "org.example.AutoFirst"));
    ASSERT_TRUE(seenPlaying(*store, "org.example.AutoOther"));
    store->setActivationMode(RouteActivationMode::automatic, firstRoute);
    store->setActivationMode(RouteActivationMode::automatic, otherRoute);
    // Both play: the route switched to Auto first was the only one whose application played then.
    ASSERT_TRUE(settle([&] { return store->liveEngines().count(firstRoute) == 1; }));
    const double firstProcessed = toneAt(kFirstTone, [](double level) { return level < kSineRms - 0.03; });
    EXPECT_GT(firstProcessed, 0.2 * kSineRms);
    EXPECT_LT(firstProcessed, kSineRms - 0.03) << "the winner is heard through its chain";
    EXPECT_NEAR(toneAt(kOtherTone, [](double level) { return std::abs(level - kSineRms) <= 0.01; }), kSineRms, 0.01)
        << "the other application plays on its own";
    // Meanwhile the polls and process-list changes kept the one winner.
    EXPECT_EQ(store->liveEngines().size(), 1u);
    EXPECT_TRUE(store->liveEngines().count(firstRoute));
    EXPECT_EQ(store->route(otherRoute)->health, RouteHealth::idle);

    first->stop(SIGTERM);
    EXPECT_TRUE(settle([&] { return store->liveEngines().count(otherRoute) == 1; })) << "the other route wins";
    EXPECT_EQ(store->route(firstRoute)->health, RouteHealth::lost);
    const double otherProcessed = toneAt(kOtherTone, [](double level) { return level < kSineRms - 0.03; });
    EXPECT_GT(otherProcessed, 0.2 * kSineRms);
    EXPECT_LT(otherProcessed, kSineRms - 0.03) << "and its application is heard through its chain";
    store->prepareForQuit();
}

// The event descriptors a route's streams hold (each stream talks to the server on a connection of its
// own) go with the route: a route stopped right after it starts, again and again, leaves none behind.
TEST_F(RouteStorePipeWireTest, ARouteStoppedRightAfterItStartsLeavesNoEventDescriptorsBehind) {
    auto store = std::make_unique<RouteStore>(environment(), true);
    auto player = play(sine, "org.example.Restarter");
    const auto appRoute = addRoute(*store, "org.example.Restarter");
    store->addLocalPlayerRoute();
    const auto deckRoute = *store->selectedRouteID();
    const auto cycle = [&](const support::Uuid& id) {
        store->startAudio(id, false);
        const bool started = store->liveEngines().count(id) == 1;
        store->stopAudio(id);
        QCoreApplication::processEvents();
        return started;
    };
    constexpr int warmUpCycles = 3;
    constexpr int countedCycles = 30;
    for (int i = 0; i < warmUpCycles; ++i) {
        ASSERT_TRUE(cycle(appRoute));
        ASSERT_TRUE(cycle(deckRoute));
    }
    const int before = eventDescriptorCount();
    for (int i = 0; i < countedCycles; ++i) {
        ASSERT_TRUE(cycle(appRoute)) << "cycle " << i;
        ASSERT_TRUE(cycle(deckRoute)) << "cycle " << i;
    }
    // One the layer's thread closes a little later is given a moment; one a route keeps never goes.
    constexpr int slack = 2;
    int after = 0;
    settle([&] {
        after = eventDescriptorCount();
        return after <= before + slack;
    });
    EXPECT_LE(after, before + slack) << countedCycles << " starts and stops of two routes";
    store->prepareForQuit();
}

}  // namespace
}  // namespace sorvane::testing
