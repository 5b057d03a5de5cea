// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/player_deck_model.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "core/support/settings_registry.h"
#include "event_loop_wait.h"
#include "fake_player_engine.h"
#include "store/route_store_fixture.h"
#include "support/shipped_translation.h"

namespace sorvane {
namespace {

namespace fs = std::filesystem;

// Exercises the player deck against a real store that holds a local player route. The tests change
// the stored settings, the store's player model or files in a temporary folder, then read what the
// deck reports. Imports finish later through the event loop, so a test has to wait before it looks
// at the queue or the notice. Playback tests attach a fake engine to the player model before they
// add files.
class PlayerDeckModelTest : public testing::RouteStoreFixture {
protected:
    // The order matters: the route must exist before front() can be read, and the deck gets its
    // store before the ID of the route it is to show in that store.
    PlayerDeckModelTest() : store(makeStore()) {
        store->outputDevices().refresh();
        store->addLocalPlayerRoute();
        routeID = QString::fromStdString(store->routes().front().id.toString());
        deck.setStore(store.get());
        deck.setRouteID(routeID);
    }
    // The content is a single "x", not audio, so whether a file is taken up depends on its name.
    // Missing parent folders are created, which lets a test pass a path such as "big/0.flac".
    fs::path touch(const std::string& relative) const {
        const fs::path file = fs::path(folder.path().toStdString()) / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        return file;
    }
    // Returns once the completion callback has run, so queue and notice can be read right after
    // it. A timeout ends this helper with a fatal failure, but the calling test goes on.
    void importAndWait(std::vector<fs::path> inputs) {
        bool finished = false;
        deck.importFiles(std::move(inputs), [&finished] { finished = true; });
        ASSERT_TRUE(testing::waitUntil([&finished] { return finished; }));
    }
    std::vector<std::string> queuedNames() const {
        std::vector<std::string> names;
        for (const QueuedTrack& track : store->playerModel()->queue()) names.push_back(track.url.filename().string());
        return names;
    }

    // The import notice's count reads as the English desk shows it.
    const testing::ShippedTranslation english{"en"};
    // The deck is given a bare pointer to this store. Members are destroyed in reverse order, so
    // the deck has to stay declared after the store to go first.
    std::unique_ptr<RouteStore> store;
    QString routeID;
    PlayerDeckModel deck;
    QTemporaryDir folder;
};

TEST_F(PlayerDeckModelTest, lyricsToggleHidesThePanelTooButNeverOpensIt) {
    EXPECT_TRUE(deck.lyricsVisible());
    EXPECT_FALSE(deck.lyricsPanelOpen());
    // With the panel open, hiding the lyrics must write false to both settings. The second toggle
    // turns the lyrics back on and leaves the panel closed, so the earlier open state is not
    // restored.
    defaults.set(settings::lyricsPanelOpen.key, true);
    deck.toggleLyrics();
    EXPECT_EQ(defaults.get<bool>(settings::playerLyricsVisible.key), false);
    EXPECT_EQ(defaults.get<bool>(settings::lyricsPanelOpen.key), false);
    EXPECT_EQ(deck.lyricsHelp(), "Show lyrics");
    deck.toggleLyrics();
    EXPECT_EQ(defaults.get<bool>(settings::playerLyricsVisible.key), true);
    EXPECT_EQ(defaults.get<bool>(settings::lyricsPanelOpen.key), false);
}

TEST_F(PlayerDeckModelTest, inlineLyricsNeedLyricsOnThePanelClosedAndACurrentTrack) {
    // An engine alone is not enough: the queue is still empty, so there is no current track until
    // addFiles().
    store->playerModel()->attach(std::make_shared<testing::FakePlayerEngine>());
    EXPECT_FALSE(deck.showsInlineLyrics());
    store->playerModel()->addFiles({"/music/song.flac"});
    EXPECT_TRUE(deck.showsInlineLyrics());
    int changes = 0;
    QObject::connect(&deck, &PlayerDeckModel::inlineLyricsChanged, [&changes] { ++changes; });
    defaults.set(settings::lyricsPanelOpen.key, true);
    EXPECT_FALSE(deck.showsInlineLyrics());
    // The exact number of signals is left open; what counts is that the deck announces a setting
    // changed from outside.
    EXPECT_GT(changes, 0);
    // The panel is closed again first, so that the hidden lyrics alone account for the last
    // result.
    defaults.set(settings::lyricsPanelOpen.key, false);
    defaults.set(settings::playerLyricsVisible.key, false);
    EXPECT_FALSE(deck.showsInlineLyrics());
}

TEST_F(PlayerDeckModelTest, armStartsThePlayerRouteAndTheDeckSeesItLive) {
    EXPECT_FALSE(deck.isRouteLive());
    // Both the deck and the player model must report the route live as soon as arm() returns, with
    // no event loop run in between.
    deck.arm();
    EXPECT_TRUE(deck.isRouteLive());
    EXPECT_TRUE(store->playerModel()->isLive());
}

TEST_F(PlayerDeckModelTest, importQueuesTheSortedExpansionAndNoticesTheCount) {
    for (const char* name : {"b.mp3", "A.flac", "10.wav", "2.wav", ".x.mp3"}) touch(name);
    importAndWait({folder.path().toStdString()});
    // Five files were written but four are queued, as the hidden ".x.mp3" is skipped. Digits
    // compare as numbers, so "2.wav" precedes "10.wav", which a plain text sort would reverse.
    EXPECT_THAT(queuedNames(), ::testing::ElementsAre("2.wav", "10.wav", "A.flac", "b.mp3"));
    EXPECT_EQ(deck.importNotice(), "Added 4 tracks.");
}

TEST_F(PlayerDeckModelTest, theNoticeCountsOnlyFilesThatWereNotQueuedYet) {
    const fs::path song = touch("Song.MP3");
    importAndWait({song});
    EXPECT_EQ(deck.importNotice(), "Added 1 track.");
    // The same file again adds nothing and the queue stays at 1, yet the notice says 0 tracks. The
    // "No supported audio" text is kept for input without a playable file, as with notes.txt
    // below.
    importAndWait({song});
    EXPECT_EQ(queuedNames().size(), 1u);
    EXPECT_EQ(deck.importNotice(), "Added 0 tracks.");
    importAndWait({touch("notes.txt")});
    EXPECT_EQ(deck.importNotice(), "No supported audio in that drop.");
}

TEST_F(PlayerDeckModelTest, dropsWithoutALocalFileAreRefusedWithoutANotice) {
    // The path ends in .mp3, but the URL is not a local file, so the drop is turned down before an
    // import starts.
    const QList<QUrl> web{QUrl("https://example.com/song.mp3")};
    EXPECT_FALSE(PlayerDeckModel::acceptsDrop(web));
    EXPECT_FALSE(deck.importDrop(web));
    EXPECT_FALSE(deck.isImporting());
    EXPECT_TRUE(deck.importNotice().isEmpty());
    const QList<QUrl> local{QUrl::fromLocalFile(QString::fromStdString(touch("a.mp3").string()))};
    EXPECT_TRUE(PlayerDeckModel::acceptsDrop(local));
    EXPECT_TRUE(deck.importDrop(local));
    // importDrop() takes no callback, so the notice appearing is the sign that the import is done.
    EXPECT_TRUE(testing::waitUntil([this] { return !deck.importNotice().isEmpty(); }));
}

TEST_F(PlayerDeckModelTest, aLargeFolderIsWalkedOffTheMainThread) {
    for (int i = 0; i < 10000; ++i) touch("big/" + std::to_string(i) + ".flac");
    bool finished = false;
    QElapsedTimer clock;
    clock.start();
    // The input is the top folder, so the walk has to descend into "big" to find the files.
    deck.importFiles({folder.path().toStdString()}, [&finished] { finished = true; });
    // The call returns before the walk; the window's event loop keeps running meanwhile.
    EXPECT_TRUE(deck.isImporting());
    // These checks hold because results reach the queue through the event loop, which first runs
    // in waitUntil() below.
    EXPECT_TRUE(store->playerModel()->queue().empty());
    ASSERT_TRUE(testing::waitUntil([&finished] { return finished; }, 20000));
    EXPECT_FALSE(deck.isImporting());
    ASSERT_EQ(store->playerModel()->queue().size(), 10000u);
    EXPECT_EQ(queuedNames().front(), "0.flac");
    EXPECT_EQ(queuedNames().back(), "9999.flac");
    EXPECT_EQ(deck.importNotice(), "Added 10000 tracks.");
}

TEST_F(PlayerDeckModelTest, transportLabelsFollowThePlayer) {
    auto engine = std::make_shared<testing::FakePlayerEngine>();
    store->playerModel()->attach(engine);
    EXPECT_EQ(deck.nowPlayingTitle(), "Nothing cued");
    store->playerModel()->addFiles({"/music/Long Song.flac"});
    EXPECT_EQ(deck.nowPlayingTitle(), "Long Song");
    // Part seconds are dropped: 61.5 shows as 1:01, not 1:02. The remaining time starts with the
    // minus sign U+2212, not with a hyphen.
    store->playerModel()->seek(61.5);
    EXPECT_EQ(deck.elapsedLabel(), "1:01");
    EXPECT_EQ(deck.remainingLabel(), QString(QChar(0x2212)) + "2:18");
    EXPECT_EQ(deck.shuffleHelp(), "Shuffle off");
    store->playerModel()->toggleShuffle();
    EXPECT_EQ(deck.shuffleHelp(), "Shuffle on");
    EXPECT_EQ(deck.shuffleValue(), "On");
}

}  // namespace
}  // namespace sorvane
