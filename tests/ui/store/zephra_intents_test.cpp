// SPDX-License-Identifier: GPL-3.0-or-later
// The ten shortcuts against a running store over the simulated hardware: what each answers in each
// state of the desk, which route it acts on, what it marks, and what it leaves alone.
#include "core/support/settings_registry.h"
#include "ui/store/zephra_intents.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <functional>

#include "route_store_fixture.h"
#include "support/file_size_limit.h"
#include "support/silent_wav_file.h"
#include "support/temporary_folder.h"
#include "ui/playback/local_player_model.h"

namespace sorvane::testing {
namespace {

const QString kNotReady = QStringLiteral("Zephra isn't ready yet — open it once and try again.");
const QString kNothingQueued = QStringLiteral("Nothing is queued in Zephra.");

class ZephraIntentsTest : public RouteStoreFixture {
protected:
    void startStore() {
        store = makeStore(true);
        runMain();
        QObject::connect(store.get(), &RouteStore::shortcutActivityLabelChanged,
                         [this] { labels.push_back(store->shortcutActivityLabel()); });
    }

    std::optional<support::Uuid> deckRoute() const {
        for (const AppRoute& route : store->routes())
            if (route.kind == RouteKind::localPlayer) return route.id;
        return std::nullopt;
    }

    support::Uuid liveAppRoute(const std::string& bundleID) {
        addApp(bundleID);
        const support::Uuid id = addRouteFor(*store, bundleID);
        store->startAudio(id, false);
        EXPECT_TRUE(store->liveEngines().contains(id));
        return id;
    }

    double gain(const support::Uuid& id, int band) const {
        return store->route(id)->customEQBands.at(static_cast<std::size_t>(band)).gainDb;
    }

    // A running desk over `settings` with a started route for one player, as a shortcut meets it.
    std::unique_ptr<RouteStore> deskWithALiveRoute(support::UserDefaults& settings) {
        auto running = std::make_unique<RouteStore>(environment(&settings), true);
        runMain();
        addApp("org.example.Player");
        running->startAudio(addRouteFor(*running, "org.example.Player"), false);
        runDelayed();
        return running;
    }

    TemporaryFolder folder;
    std::unique_ptr<RouteStore> store;
    ZephraIntents intents{defaults};
    std::vector<QString> labels;
};

TEST_F(ZephraIntentsTest, WithoutARunningStoreOnlyTheLyricsSwitchActs) {
    auto idle = makeStore(false);  // a store that never started its services is not reachable
    const std::pair<std::function<QString()>, QString> rows[] = {
        {[&] { return intents.playPause(); }, kNotReady},
        {[&] { return intents.nextTrack(); }, kNothingQueued},
        {[&] { return intents.previousTrack(); }, kNothingQueued},
        {[&] { return intents.armDeck(); }, kNotReady},
        {[&] { return intents.aiTune(); }, kNotReady},
        {[&] { return intents.setBandPace(ZephraBandPace::gentle); }, kNotReady},
        {[&] { return intents.adjustBand({}, true, 2); }, kNotReady},
        {[&] { return intents.loudness(true); }, kNotReady},
        {[&] { return intents.shapeEQ({.bass = 2}); }, kNotReady},
        {[&] { return intents.toggleLyrics(); }, QStringLiteral("Lyrics hidden.")},
    };
    for (const auto& [intent, answer] : rows) EXPECT_EQ(intent(), answer);
    EXPECT_TRUE(idle->routes().empty());
    EXPECT_EQ(idle->shortcutPulseCount(), 0);
    EXPECT_FALSE(defaults.get<double>(settings::bandSlewPace.key));
    EXPECT_EQ(defaults.get<bool>(settings::playerLyricsVisible.key), false);
}

// Each row starts a fresh store in a state, runs one deck shortcut and checks its answer and mark.
TEST_F(ZephraIntentsTest, DeckShortcutsAnswerForEachStateOfTheDeck) {
    struct Row {
        const char* name;
        bool queueTrack;
        bool playFirst;
        std::function<QString(ZephraIntents&)> intent;
        QString answer;
        QString label;
    };
    const Row rows[] = {
        {"play on an empty deck", false, false, &ZephraIntents::playPause,
         QStringLiteral("The deck is empty — add some music in Zephra first."), QStringLiteral("Play · pause")},
        {"play a queued track", true, false, &ZephraIntents::playPause, QStringLiteral("Playing."),
         QStringLiteral("Play · pause")},
        {"pause a playing track", true, true, &ZephraIntents::playPause, QStringLiteral("Paused."),
         QStringLiteral("Play · pause")},
        {"next with nothing queued", false, false, &ZephraIntents::nextTrack, kNothingQueued,
         QStringLiteral("Next track")},
        {"next with a queue", true, false, &ZephraIntents::nextTrack, QStringLiteral("Next track."),
         QStringLiteral("Next track")},
        {"previous with a queue", true, true, &ZephraIntents::previousTrack, QStringLiteral("Previous track."),
         QStringLiteral("Previous track")},
        {"arm", false, false, &ZephraIntents::armDeck, QStringLiteral("Deck armed."), QStringLiteral("Arming deck")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        labels.clear();
        startStore();
        if (row.queueTrack) store->playerModel()->addFiles({writeSilentWav(folder.path() / "one.wav", 48000, 1000)});
        if (row.playFirst) {
            ASSERT_EQ(intents.playPause(), QStringLiteral("Playing."));
        }
        const int pulses = store->shortcutPulseCount();

        EXPECT_EQ(row.intent(intents), row.answer);
        EXPECT_EQ(store->shortcutPulseCount(), pulses + 1);
        ASSERT_FALSE(labels.empty());
        EXPECT_EQ(labels.back(), row.label);
        const auto deck = deckRoute();
        ASSERT_TRUE(deck) << "the deck's route is made when missing";
        EXPECT_TRUE(store->liveEngines().contains(*deck)) << "and started";
        EXPECT_EQ(store->selectedRouteID(), deck);
        store.reset();
    }
}

TEST_F(ZephraIntentsTest, ArmingKeepsTheSelectionWhenTheDeckExists) {
    startStore();
    store->addLocalPlayerRoute();
    const support::Uuid app = liveAppRoute("org.example.Player");
    ASSERT_EQ(store->selectedRouteID(), app);

    EXPECT_EQ(intents.armDeck(), QStringLiteral("Deck armed."));
    EXPECT_EQ(store->selectedRouteID(), app);
    EXPECT_TRUE(store->liveEngines().contains(*deckRoute()));
}

// A deck whose engine could not start says why, instead of claiming it is ready.
TEST_F(ZephraIntentsTest, AFailedStartAnswersWithTheRoutesError) {
    hw.removeDevice(speakers);
    startStore();
    EXPECT_NE(intents.armDeck(), QStringLiteral("Deck armed."));
    const auto deck = deckRoute();
    ASSERT_TRUE(deck);
    ASSERT_FALSE(store->liveEngines().contains(*deck));
    const auto error = store->lastStartError(*deck);
    ASSERT_TRUE(error);
    EXPECT_EQ(intents.armDeck(), QString::fromStdString(*error));
    store->playerModel()->addFiles({writeSilentWav(folder.path() / "one.wav", 48000, 1000)});
    EXPECT_EQ(intents.playPause(), QString::fromStdString(*error));
    EXPECT_EQ(intents.nextTrack(), QString::fromStdString(*error));
}

TEST_F(ZephraIntentsTest, ToggleLyricsFlipsTheDeckSettingAndClosesThePanelOnlyWhenHiding) {
    struct Row {
        const char* name;
        std::optional<support::UserDefaults::Value> stored;
        QString answer;
        bool visibleAfter;
        bool panelAfter;
    };
    const Row rows[] = {
        {"absent counts as shown", std::nullopt, QStringLiteral("Lyrics hidden."), false, false},
        {"a value that is not a switch counts as shown", std::string("yes"), QStringLiteral("Lyrics hidden."), false,
         false},
        {"shown", true, QStringLiteral("Lyrics hidden."), false, false},
        {"hidden", false, QStringLiteral("Lyrics on."), true, true},
    };
    startStore();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        defaults.remove(settings::playerLyricsVisible.key);
        if (row.stored) defaults.set(settings::playerLyricsVisible.key, *row.stored);
        defaults.set(settings::lyricsPanelOpen.key, true);
        EXPECT_EQ(intents.toggleLyrics(), row.answer);
        EXPECT_EQ(defaults.get<bool>(settings::playerLyricsVisible.key), row.visibleAfter);
        EXPECT_EQ(defaults.get<bool>(settings::lyricsPanelOpen.key), row.panelAfter);
        EXPECT_EQ(labels.back(), row.visibleAfter ? QStringLiteral("Lyrics on") : QStringLiteral("Lyrics off"));
    }
}

// The EQ shortcuts act on the first live route in desk order, whatever is selected.
TEST_F(ZephraIntentsTest, EQShortcutsShapeTheFirstLiveRoute) {
    startStore();
    const support::Uuid first = liveAppRoute("org.example.First");
    const support::Uuid second = liveAppRoute("org.example.Second");
    ASSERT_EQ(store->selectedRouteID(), second);

    int pulses = store->shortcutPulseCount();
    EXPECT_TRUE(intents.adjustBand({}, true, 2).startsWith(QStringLiteral("Done: bass (62 Hz) +2")));
    EXPECT_EQ(labels.back(), QStringLiteral("Bass +2"));
    EXPECT_EQ(store->shortcutPulseCount(), pulses + 1) << "one pulse per shortcut";
    EXPECT_EQ(gain(first, 1), 2);
    EXPECT_EQ(gain(second, 1), 0);

    intents.adjustBand({ZephraBandChoice::mids}, false, 4);
    EXPECT_EQ(labels.back(), QStringLiteral("Mids \u22124"));
    EXPECT_EQ(gain(first, 5), -4);

    intents.adjustBand({ZephraBandChoice::bass, ZephraBandChoice::treble, ZephraBandChoice::bass}, true, 3);
    EXPECT_EQ(labels.back(), QStringLiteral("2 bands +3"));
    EXPECT_EQ(gain(first, 8), 3);

    pulses = store->shortcutPulseCount();
    intents.shapeEQ({.presence = -1.5});
    EXPECT_EQ(labels.back(), QStringLiteral("Shaping EQ"));
    EXPECT_EQ(store->shortcutPulseCount(), pulses + 1);
    EXPECT_EQ(gain(first, 6), -2);
    EXPECT_EQ(intents.shapeEQ({}), QStringLiteral("Nothing to change — give me at least one band."));

    pulses = store->shortcutPulseCount();
    EXPECT_EQ(intents.loudness(false), QStringLiteral("Easing the level down."));
    EXPECT_EQ(labels.back(), QStringLiteral("Quieter"));
    EXPECT_EQ(store->shortcutPulseCount(), pulses + 1);
}

TEST_F(ZephraIntentsTest, WithNoRouteTheEQShortcutsSayWhatIsMissingAndAITuneArmsTheDeck) {
    startStore();
    EXPECT_EQ(intents.adjustBand({}, true, 2),
              QStringLiteral("No route to adjust — add an app or the player deck in Zephra first."));
    EXPECT_EQ(intents.loudness(true),
              QStringLiteral("No route to adjust — add an app or the player deck in Zephra first."));
    EXPECT_EQ(intents.shapeEQ({.bass = 1}),
              QStringLiteral("No route to shape — add an app or the player deck in Zephra first."));
    EXPECT_TRUE(store->routes().empty());

    EXPECT_TRUE(intents.aiTune().startsWith(QStringLiteral("AI Tune is on — ")));
    const auto deck = deckRoute();
    ASSERT_TRUE(deck);
    EXPECT_EQ(store->route(*deck)->aiTuneScope, RecommendationScope::song);
    EXPECT_EQ(labels.back(), QStringLiteral("AI Tune on"));
}

TEST_F(ZephraIntentsTest, BandPaceWritesItsGlideRate) {
    startStore();
    const std::tuple<ZephraBandPace, double, QString> rows[] = {
        {ZephraBandPace::gentle, 6, QStringLiteral("Gentle pace")},
        {ZephraBandPace::smooth, 12, QStringLiteral("Smooth pace")},
        {ZephraBandPace::brisk, 24, QStringLiteral("Brisk pace")},
        {ZephraBandPace::instant, 240, QStringLiteral("Instant pace")},
    };
    for (const auto& [pace, rate, label] : rows) {
        EXPECT_EQ(intents.setBandPace(pace),
                  QStringLiteral("Band changes now move at a %1 pace.").arg(ZephraBandPaces::rawValue(pace)));
        EXPECT_EQ(defaults.get<double>(settings::bandSlewPace.key), rate);
        EXPECT_EQ(labels.back(), label);
    }
}

// A shortcut's answer says when its change will not survive a restart: settings that could not be
// read are never overwritten, and while the disk is full no save can hold the change. The answer asks
// the disk now: a full disk says so before any save has failed, and once there is room again the
// failed save is retried, so the change is kept.
TEST_F(ZephraIntentsTest, AnAnswerSaysWhenTheChangeWillNotBeKept) {
    const QString answer = QStringLiteral("Easing the level up.");
    const QString notice =
        QStringLiteral("Easing the level up. This change will not be kept: Zephra cannot save its settings.");
    EXPECT_EQ(ZephraIntents::withKeepNotice(defaults, answer), answer);

    const std::filesystem::path unreadable = folder.path() / "unreadable" / "defaults.json";
    std::filesystem::create_directories(unreadable);  // a folder where the file should be
    support::UserDefaults refused(unreadable);
    EXPECT_EQ(ZephraIntents::withKeepNotice(refused, answer), notice);

    support::UserDefaults failing(folder.path() / "full" / "defaults.json");
    EXPECT_EQ(ZephraIntents::withKeepNotice(failing, answer), answer);
    failing.set("name", std::string(64, 'x'));
    {
        FileSizeLimit full(16);
        ASSERT_TRUE(failing.keepsChanges());  // no save has failed yet
        EXPECT_EQ(ZephraIntents::withKeepNotice(failing, answer), notice);
        failing.set("name", std::string(65, 'x'));
        EXPECT_EQ(ZephraIntents::withKeepNotice(failing, answer), notice);
    }
    EXPECT_FALSE(failing.keepsChanges());
    EXPECT_EQ(ZephraIntents::withKeepNotice(failing, answer), answer);
    ASSERT_TRUE(failing.flush());
    EXPECT_EQ(ZephraIntents::withKeepNotice(failing, answer), answer);
}

// Counts the whole-file saves of one file: each renames a temporary of its own name into place. The
// temporaries are counted as they move out under their own names, since the kernel merges repeated
// identical events (every move to the file's own name looks the same).
class SavesOf {
public:
    explicit SavesOf(const std::filesystem::path& file)
        : temporaryPrefix_("." + file.filename().string() + ".partial-"),
          fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_FROM);
    }
    ~SavesOf() { ::close(fd_); }
    SavesOf(const SavesOf&) = delete;
    SavesOf& operator=(const SavesOf&) = delete;

    // The saves since the last call.
    int count() {
        int saves = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string_view(event->name).starts_with(temporaryPrefix_)) ++saves;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return saves;
    }

private:
    std::string temporaryPrefix_;
    int fd_;
};

// A burst of shortcuts that change settings (and routes) costs a few saves, not one each: the settings
// they change are saved with the store's coalesced save, and at quit when that has not come yet.
TEST_F(ZephraIntentsTest, ABurstOfShortcutsIsSavedAFewTimesNotOnceEach) {
    const std::filesystem::path file = folder.path() / "defaults.json";
    support::UserDefaults settings(file);
    ZephraIntents shortcuts{settings};
    auto running = deskWithALiveRoute(settings);
    SavesOf saves(file);
    saves.count();

    constexpr int burst = 500;
    for (int call = 0; call < burst; ++call) {
        shortcuts.toggleLyrics();
        shortcuts.setBandPace(call % 2 == 0 ? ZephraBandPace::brisk : ZephraBandPace::gentle);
        shortcuts.loudness(call % 2 == 0);
    }
    EXPECT_LE(saves.count(), 2);
    runDelayed();
    EXPECT_LE(saves.count(), 3);
    const support::UserDefaults reread(file);
    EXPECT_EQ(reread.get<bool>(settings::playerLyricsVisible.key),
              settings.get<bool>(settings::playerLyricsVisible.key));
    EXPECT_EQ(reread.get<double>(settings::bandSlewPace.key), settings.get<double>(settings::bandSlewPace.key));

    shortcuts.toggleLyrics();  // its coalesced save never comes: quitting saves it
    const bool visible = *settings.get<bool>(settings::playerLyricsVisible.key);
    running->prepareForQuit();
    EXPECT_EQ(support::UserDefaults(file).get<bool>(settings::playerLyricsVisible.key), visible);
}

// The first shortcut after the disk fills already says its change will not be kept, though no save
// has failed yet (its change is saved a moment later); every kind of change says so.
TEST_F(ZephraIntentsTest, TheFirstShortcutAfterTheDiskFillsSaysItsChangeWillNotBeKept) {
    const std::filesystem::path file = folder.path() / "defaults.json";
    support::UserDefaults settings(file);
    ZephraIntents shortcuts{settings};
    auto running = deskWithALiveRoute(settings);
    const QString notice = QStringLiteral(" This change will not be kept: Zephra cannot save its settings.");
    int paces = 0;
    const std::pair<const char*, std::function<QString()>> rows[] = {
        {"Loudness", [&] { return shortcuts.loudness(true); }},
        {"AdjustBand", [&] { return shortcuts.adjustBand({ZephraBandChoice::treble}, false, 2); }},
        {"ShapeEQ", [&] { return shortcuts.shapeEQ({.mids = 2}); }},
        {"SetBandPace",
         [&] { return shortcuts.setBandPace(++paces % 2 == 0 ? ZephraBandPace::brisk : ZephraBandPace::gentle); }},
        {"ToggleLyrics", [&] { return shortcuts.toggleLyrics(); }},
    };
    for (const auto& [name, intent] : rows) {  // each call changes what it stores
        SCOPED_TRACE(name);
        ASSERT_TRUE(settings.keepsChanges());
        EXPECT_FALSE(intent().endsWith(notice));
        {
            FileSizeLimit full(64);
            EXPECT_TRUE(intent().endsWith(notice)) << "the first change after the disk filled";
            runDelayed();
        }
        EXPECT_FALSE(intent().endsWith(notice)) << "room again: the change is saved";
        runDelayed();
    }
}

// Every shortcut that changes a stored value says so when the settings cannot be saved.
TEST_F(ZephraIntentsTest, EveryShortcutThatChangesASettingSaysWhenItWillNotBeKept) {
    const std::filesystem::path unreadable = folder.path() / "unreadable" / "defaults.json";
    std::filesystem::create_directories(unreadable);  // a folder where the file should be
    support::UserDefaults refused(unreadable);
    ASSERT_FALSE(refused.keepsChanges());
    ZephraIntents refusing{refused};
    auto running = deskWithALiveRoute(refused);
    const QString notice = QStringLiteral(" This change will not be kept: Zephra cannot save its settings.");
    const std::pair<const char*, std::function<QString()>> rows[] = {
        {"ToggleLyrics off", [&] { return refusing.toggleLyrics(); }},
        {"ToggleLyrics on", [&] { return refusing.toggleLyrics(); }},
        {"AITune", [&] { return refusing.aiTune(); }},
        {"SetBandPace", [&] { return refusing.setBandPace(ZephraBandPace::brisk); }},
        {"AdjustBand", [&] { return refusing.adjustBand({ZephraBandChoice::bass}, true, 2); }},
        {"Loudness", [&] { return refusing.loudness(true); }},
        {"ShapeEQ", [&] { return refusing.shapeEQ({.bass = 2}); }},
    };
    for (const auto& [name, intent] : rows) {
        SCOPED_TRACE(name);
        const QString answer = intent();
        EXPECT_TRUE(answer.endsWith(notice)) << answer.toStdString();
        EXPECT_GT(answer.size(), notice.size());
    }
    EXPECT_EQ(refused.get<bool>(settings::playerLyricsVisible.key), true);
}

}  // namespace
}  // namespace sorvane::testing
