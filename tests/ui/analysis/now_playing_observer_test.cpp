// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/now_playing_observer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

#include "core/recommendation/now_playing_transition.h"
#include "support/fake_mpris_player.h"
#include "support/private_session_bus.h"
#include "ui/analysis/mpris_player_info.h"

namespace sorvane {
namespace {

using testing::FakeMprisPlayer;
using testing::mprisMetadata;
using testing::PrivateSessionBus;

// Checks how reports from MPRIS players become tracks and how the observer chooses the current one
// among several players. The plain tests pass property maps straight to the static translation
// functions, while the bus tests run fake players and an observer on separate connections to a
// private session bus. There the callback appends each report to changes as an old and next pair,
// and tests wait for the list to grow before they read it. Delivery is asynchronous, so a test
// that expects nothing more first flushes the connection and processes events.
const NowPlayingObserver::Adapter kAdapter{"org.mpris.MediaPlayer2.rhythmbox", "org.gnome.Rhythmbox3"};

// One property map and the track expected from it; when hasTrack is false the fields after it are
// not compared.
struct ReadCase {
    const char* name;
    QVariantMap info;
    bool hasTrack;
    std::string title;
    bool playing;
    std::optional<double> position;
    std::optional<double> duration;
};

TEST(NowPlayingObserverTest, ReadsPlayerInfoByTheKeyListsAndDurationRules) {
    // Total Time is taken as milliseconds, so 2000 gives 2.0 seconds. Duration is scaled only from
    // 30000 up: 29999 stays 29999.0 while 30000 becomes 30.0. A zero or negative length gives no
    // duration, and a length held as text is passed over for the next key, here duration with 100.
    // A missing player state counts as playing.
    const ReadCase cases[] = {
        {"full report",
         {{"Name", "A"}, {"Player State", "Playing"}, {"Total Time", 215000}},
         true,
         "A",
         true,
         std::nullopt,
         215.0},
        {"Duration in seconds", {{"Name", "A"}, {"Duration", 215}}, true, "A", true, {}, 215.0},
        {"Duration in milliseconds", {{"Name", "A"}, {"Duration", 215000.0}}, true, "A", true, {}, 215.0},
        {"Duration just below the limit", {{"Name", "A"}, {"Duration", 29999}}, true, "A", true, {}, 29999.0},
        {"Duration at the limit", {{"Name", "A"}, {"Duration", 30000}}, true, "A", true, {}, 30.0},
        {"Total Time is milliseconds", {{"Name", "A"}, {"Total Time", 2000}}, true, "A", true, {}, 2.0},
        {"zero length", {{"Name", "A"}, {"Total Time", 0}}, true, "A", true, {}, std::nullopt},
        {"negative length", {{"Name", "A"}, {"totalTime", -5.0}}, true, "A", true, {}, std::nullopt},
        {"text length is skipped",
         {{"Name", "A"}, {"Total Time", "215000"}, {"duration", 100}},
         true,
         "A",
         true,
         {},
         100.0},
        {"paused in lower case", {{"Name", "A"}, {"state", "paused"}}, true, "A", false, {}, {}},
        {"playing in lower case", {{"Name", "A"}, {"Player state", "playing"}}, true, "A", true, {}, {}},
        {"empty Name falls to Title", {{"Name", ""}, {"Title", "B"}}, true, "B", true, {}, {}},
        {"a blank title counts", {{"track", " "}}, true, " ", true, {}, {}},
        {"integer position, never scaled", {{"Name", "A"}, {"Position", 12}}, true, "A", true, 12.0, {}},
        {"no title", {{"Artist", "X"}, {"Player State", "Playing"}}, false, "", false, {}, {}},
    };
    for (const ReadCase& c : cases) {
        const auto track = NowPlayingObserver::track(c.info, kAdapter);
        // A mismatch ends the test here, so the checks below never dereference an absent track.
        ASSERT_EQ(track.has_value(), c.hasTrack) << c.name;
        if (!track) continue;
        EXPECT_EQ(track->sourceBundleID, "org.gnome.Rhythmbox3") << c.name;
        EXPECT_EQ(track->title, c.title) << c.name;
        EXPECT_EQ(track->isPlaying, c.playing) << c.name;
        EXPECT_EQ(track->positionSeconds, c.position) << c.name;
        EXPECT_EQ(track->durationSeconds, c.duration) << c.name;
    }
    EXPECT_FALSE(NowPlayingObserver::track(std::nullopt, kAdapter));
}

TEST(NowPlayingObserverTest, TranslatesMprisPropertiesIntoATrack) {
    // Empty list entries are dropped: the artists join to "One, Two" and the genre is the first
    // one with text, Jazz. MPRIS gives length and position in microseconds, so 215000000 becomes
    // 215.0 seconds and 12500000 becomes 12.5.
    const QVariantMap metadata =
        mprisMetadata("Title", {"One", "", "Two"}, "Album", {"", "Jazz", "Blues"}, 215'000'000);
    const auto track = NowPlayingObserver::track(MprisPlayerInfo::playerInfo(metadata, "Paused", 12'500'000), kAdapter);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->title, "Title");
    EXPECT_EQ(track->artist, "One, Two");
    EXPECT_EQ(track->album, "Album");
    EXPECT_EQ(track->genre, "Jazz");
    EXPECT_FALSE(track->isPlaying);
    EXPECT_EQ(track->positionSeconds, 12.5);
    EXPECT_EQ(track->durationSeconds, 215.0);

    // An empty playback status still reads as playing, and a length given as text is dropped
    // instead of failing the whole track.
    const auto bare = NowPlayingObserver::track(
        MprisPlayerInfo::playerInfo({{"xesam:title", "T"}, {"mpris:length", "long"}}, "", std::nullopt), kAdapter);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->isPlaying);
    EXPECT_FALSE(bare->artist || bare->album || bare->genre || bare->positionSeconds || bare->durationSeconds);
}

TEST(NowPlayingObserverTest, IdentifiesPlayersByDesktopEntryThenByBinary) {
    // The lookup knows only vlc, so mpv below shows the fallback to the plain binary name.
    const ApplicationIdentity identity([](const std::string& binary) -> std::optional<std::string> {
        if (binary == "vlc") return "org.videolan.VLC";
        return std::nullopt;
    });
    // A desktop entry wins over the bus name, and a trailing .desktop is cut off.
    EXPECT_EQ(MprisPlayerInfo::bundleIdentifier("org.gnome.Rhythmbox3", "org.mpris.MediaPlayer2.rhythmbox", identity),
              "org.gnome.Rhythmbox3");
    EXPECT_EQ(MprisPlayerInfo::bundleIdentifier("spotify.desktop", "org.mpris.MediaPlayer2.spotify", identity),
              "spotify");
    // Without a desktop entry the binary is taken from the bus name after the MPRIS prefix and
    // without the instance suffix, so vlc.instance4242 is looked up as vlc.
    EXPECT_EQ(MprisPlayerInfo::bundleIdentifier("", "org.mpris.MediaPlayer2.vlc.instance4242", identity),
              "org.videolan.VLC");
    EXPECT_EQ(MprisPlayerInfo::bundleIdentifier("", "org.mpris.MediaPlayer2.mpv", identity), "mpv");
}

// The arguments of one onTrackChange call, copied so that they can be read after the callback has
// returned.
struct Change {
    std::optional<NowPlayingTrack> old;
    NowPlayingTrack next;
};

// An observer and a player, each on its own connection to a private session bus.
class NowPlayingBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning());
        playerConnection = bus.connect("player");
        observerConnection = bus.connect("observer");
        player = std::make_unique<FakeMprisPlayer>(playerConnection, "org.mpris.MediaPlayer2.rhythmbox",
                                                   "org.gnome.Rhythmbox3");
        // Position and song are set before publishing, so the observer's first read already finds
        // Intro at 40 seconds.
        player->setPositionMicroseconds(40'000'000);
        player->play(mprisMetadata("Intro", {"Band"}, "First", {"Rock"}, 180'000'000), "Playing");
        ASSERT_TRUE(player->publish());
        // The lookup finds nothing, so identifiers come from the desktop entry or the bus name.
        // The observer is not started here, which lets a test put more players on the bus first.
        observer = std::make_unique<NowPlayingObserver>(
            observerConnection, ApplicationIdentity([](const std::string&) { return std::nullopt; }));
        observer->onTrackChange = [this](const std::optional<NowPlayingTrack>& old, const NowPlayingTrack& next) {
            changes.push_back({old, next});
        };
    }

    // The count is the total since changes was last cleared, not the number of new reports. Assert
    // the result before indexing changes, or a missing report becomes an out of range access.
    bool waitForChanges(size_t count) {
        return PrivateSessionBus::processEventsUntil([&] { return changes.size() >= count; });
    }

    void TearDown() override {
        // Members are destroyed in reverse order, so changes would go before the observer whose
        // callback appends to it. Resetting the observer here ends the callbacks while changes
        // still exists.
        observer.reset();
        player.reset();
    }

    PrivateSessionBus bus;
    // QDBusConnection has no default constructor, so both connections start with an empty name
    // until SetUp assigns real ones.
    QDBusConnection playerConnection{QString()};
    QDBusConnection observerConnection{QString()};
    std::unique_ptr<FakeMprisPlayer> player;
    std::unique_ptr<NowPlayingObserver> observer;
    std::vector<Change> changes;
};

TEST_F(NowPlayingBusTest, FollowsARunningPlayerThroughSongChangesSeeksAndPauses) {
    observer->start();
    // A second start must not report the running player again, since changes[1] has to be the next
    // song.
    observer->start();
    ASSERT_TRUE(waitForChanges(1));
    EXPECT_FALSE(changes[0].old);
    EXPECT_EQ(changes[0].next.sourceBundleID, "org.gnome.Rhythmbox3");
    EXPECT_EQ(changes[0].next.title, "Intro");
    EXPECT_EQ(changes[0].next.positionSeconds, 40.0);
    EXPECT_EQ(changes[0].next.durationSeconds, 180.0);
    // Without an earlier track the first report counts as a new song, even 40 seconds in.
    EXPECT_EQ(classifyNowPlayingTransition(changes[0].old, changes[0].next), NowPlayingTransition::newSong);

    player->setPositionMicroseconds(0);
    player->play(mprisMetadata("Second", {"Band"}, "First", {"Rock"}, 200'000'000), "Playing");
    ASSERT_TRUE(waitForChanges(2));
    EXPECT_EQ(changes[1].next.title, "Second");
    EXPECT_EQ(changes[1].next.positionSeconds, 0.0);
    EXPECT_EQ(classifyNowPlayingTransition(changes[1].old, changes[1].next), NowPlayingTransition::newSong);

    // The jump to 100 seconds makes the return to 1 second a restart of the same song. Each seek
    // is a report of its own, which takes the count from 2 to 4.
    player->seek(100'000'000);
    player->seek(1'000'000);
    ASSERT_TRUE(waitForChanges(4));
    EXPECT_EQ(classifyNowPlayingTransition(changes[3].old, changes[3].next), NowPlayingTransition::restarted);

    player->play(mprisMetadata("Second", {"Band"}, "First", {"Rock"}, 200'000'000), "Paused");
    ASSERT_TRUE(waitForChanges(5));
    EXPECT_EQ(classifyNowPlayingTransition(changes[4].old, changes[4].next), NowPlayingTransition::notPlaying);
    // No other player is playing, so the paused track stays current.
    ASSERT_TRUE(observer->current());
    EXPECT_EQ(*observer->current(), changes[4].next);
}

TEST_F(NowPlayingBusTest, IgnoresAnnouncementsFromASenderThatDoesNotOwnThePlayer) {
    observer->start();
    ASSERT_TRUE(waitForChanges(1));

    QDBusConnection spoofer = bus.connect("spoofer");
    // NameOwnerChanged normally comes from the bus daemon. Here an ordinary connection sends it,
    // claiming that the player's name has passed to itself.
    QDBusMessage takeOver =
        QDBusMessage::createSignal("/org/freedesktop/DBus", "org.freedesktop.DBus", "NameOwnerChanged");
    takeOver << QString("org.mpris.MediaPlayer2.rhythmbox") << playerConnection.baseService() << spoofer.baseService();
    spoofer.send(takeOver);
    // A made-up song and a seek to zero follow from the same connection. It does not own the
    // player's name, so neither may add to changes.
    FakeMprisPlayer::sendPropertiesChanged(
        spoofer, {{"Metadata", mprisMetadata("Injected", {"Nobody"}, "Fake", {"Pop"}, 1'000'000)},
                  {"PlaybackStatus", "Playing"}});
    QDBusMessage seek =
        QDBusMessage::createSignal("/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player", "Seeked");
    seek << qint64(0);
    spoofer.send(seek);
    // Sends the signals out ahead of the player's own seek, so that one taken up by mistake would
    // show in the count or the title below.
    PrivateSessionBus::flush(spoofer);

    // The player's own seek publishes at once whatever the observer holds for it.
    player->seek(5'000'000);
    ASSERT_TRUE(waitForChanges(2));
    // Reaching two changes does not rule out a third, so pending deliveries are worked off before
    // the exact count is checked.
    PrivateSessionBus::flush(observerConnection);
    QCoreApplication::processEvents();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].next.title, "Intro");
    EXPECT_EQ(changes[1].next.positionSeconds, 5.0);
}

TEST_F(NowPlayingBusTest, AnExactRepeatChangesNothingAndLaterPlayersArePickedUp) {
    observer->start();
    ASSERT_TRUE(waitForChanges(1));
    const int readsBefore = player->readsAnswered();

    // Announces the same song and status again. The observer reads the player but finds nothing
    // different to report, so the seek is the only new change.
    player->play(mprisMetadata("Intro", {"Band"}, "First", {"Rock"}, 180'000'000), "Playing");
    player->seek(41'000'000);
    ASSERT_TRUE(waitForChanges(2));
    // Waits until a read made after the repeat has been answered; otherwise the count could be
    // checked before the observer had looked at the repeat.
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return player->readsAnswered() > readsBefore; }));
    PrivateSessionBus::flush(observerConnection);
    QCoreApplication::processEvents();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].next.positionSeconds, 41.0);

    QDBusConnection lateConnection = bus.connect("late");
    // With an empty desktop entry the identifier comes from the bus name, so mpv.instance77
    // becomes mpv. The empty artist list and the zero length below come out as absent values.
    FakeMprisPlayer late(lateConnection, "org.mpris.MediaPlayer2.mpv.instance77", "");
    late.play(mprisMetadata("Late", {}, "", {}, 0), "Playing");
    ASSERT_TRUE(late.publish());
    ASSERT_TRUE(waitForChanges(3));
    EXPECT_EQ(changes[2].next.sourceBundleID, "mpv");
    EXPECT_EQ(changes[2].next.title, "Late");
    EXPECT_FALSE(changes[2].next.artist);
    EXPECT_FALSE(changes[2].next.durationSeconds);
}

// Zephra's own deck is an MPRIS player too; it is never taken for another application's music,
// whether it runs before the observer starts or appears later.
TEST_F(NowPlayingBusTest, IgnoresZephrasOwnDeck) {
    QDBusConnection earlyConnection = bus.connect("own-early");
    FakeMprisPlayer early(earlyConnection, "org.mpris.MediaPlayer2.Zephra", "com.sorvane.Zephra");
    early.play(mprisMetadata("Deck Song", {}, "", {}, 0), "Playing");
    ASSERT_TRUE(early.publish());
    observer->start();
    ASSERT_TRUE(waitForChanges(1));
    // The deck was on the bus before the observer started and is playing, yet the first report is
    // the fixture's player.
    EXPECT_EQ(changes[0].next.title, "Intro");

    QDBusConnection lateConnection = bus.connect("own-late");
    // The instance suffix on the bus name must not make the deck look like another player.
    FakeMprisPlayer late(lateConnection, "org.mpris.MediaPlayer2.Zephra.instance2", "com.sorvane.Zephra");
    late.play(mprisMetadata("Other Deck Song", {}, "", {}, 0), "Playing");
    ASSERT_TRUE(late.publish());
    // A property change announced by an ignored player must not bring it in either.
    FakeMprisPlayer::sendPropertiesChanged(earlyConnection, {{"PlaybackStatus", "Playing"}});
    // A player that appears after them is announced after them.
    QDBusConnection otherConnection = bus.connect("other");
    FakeMprisPlayer other(otherConnection, "org.mpris.MediaPlayer2.mpv", "");
    other.play(mprisMetadata("Other", {}, "", {}, 0), "Playing");
    ASSERT_TRUE(other.publish());
    ASSERT_TRUE(waitForChanges(2));
    PrivateSessionBus::flush(observerConnection);
    QCoreApplication::processEvents();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].next.title, "Other");
    // Leaving the decks out of the reports is not enough: the observer must not even have asked
    // them for their properties.
    EXPECT_EQ(early.readsAnswered() + late.readsAnswered(), 0);
}

// A second player on its own connection, paused on another song.
struct PausedPlayer {
    PausedPlayer(PrivateSessionBus& bus, const QString& connectionName)
        : connection(bus.connect(connectionName)),
          player(connection, "org.mpris.MediaPlayer2.vlc", "org.videolan.VLC") {
        player.play(mprisMetadata("Other", {"Someone"}, "Elsewhere", {"Jazz"}, 300'000'000), "Paused");
    }
    // The connection has to stay declared before the player, because members are built in
    // declaration order and the player is built from it. Nothing appears on the bus until the test
    // publishes the player.
    QDBusConnection connection;
    FakeMprisPlayer player;
};

TEST_F(NowPlayingBusTest, APausedPlayerNeverTakesOverFromThePlayingOne) {
    // The passes differ only in whether the paused player is published before or after the
    // observer starts; the same expectations hold for both.
    for (const bool pausedRunsFirst : {true, false}) {
        SCOPED_TRACE(pausedRunsFirst ? "both running at start" : "paused player appears later");
        changes.clear();
        // Each pass needs an observer with no current track, and the first pass ends by resetting
        // its own.
        observer = std::make_unique<NowPlayingObserver>(
            observerConnection, ApplicationIdentity([](const std::string&) { return std::nullopt; }));
        observer->onTrackChange = [this](const std::optional<NowPlayingTrack>& old, const NowPlayingTrack& next) {
            changes.push_back({old, next});
        };
        auto paused = std::make_unique<PausedPlayer>(bus, pausedRunsFirst ? "paused-first" : "paused-later");
        if (pausedRunsFirst) {
            ASSERT_TRUE(paused->player.publish());
        }
        observer->start();
        if (!pausedRunsFirst) {
            // Waiting for Intro makes the playing player known before the paused one appears.
            ASSERT_TRUE(waitForChanges(1));
            ASSERT_TRUE(paused->player.publish());
        }
        // Both players have now reported, but the order is left open, so the checks look at the
        // current track and not at the first two entries.
        ASSERT_TRUE(waitForChanges(2));
        ASSERT_TRUE(observer->current());
        EXPECT_EQ(observer->current()->title, "Intro");
        EXPECT_TRUE(observer->current()->isPlaying);

        // The paused player's own reports still reach the callback, as not playing.
        paused->player.seek(3'000'000);
        ASSERT_TRUE(waitForChanges(3));
        EXPECT_EQ(changes[2].next.sourceBundleID, "org.videolan.VLC");
        EXPECT_EQ(classifyNowPlayingTransition(changes[2].old, changes[2].next), NowPlayingTransition::notPlaying);
        EXPECT_EQ(observer->current()->title, "Intro");

        // The playing song goes on as the same song.
        player->seek(45'000'000);
        ASSERT_TRUE(waitForChanges(4));
        ASSERT_TRUE(changes[3].old);
        // The old half is Intro and not the paused player's report that came in between; otherwise
        // this seek would look like a new song.
        EXPECT_EQ(changes[3].old->title, "Intro");
        EXPECT_EQ(classifyNowPlayingTransition(changes[3].old, changes[3].next), NowPlayingTransition::continuing);

        // Once the other player plays it is current, and the first one pausing does not take it back.
        paused->player.play(mprisMetadata("Other", {"Someone"}, "Elsewhere", {"Jazz"}, 300'000'000), "Playing");
        // Waits for the state instead of a count, so it does not matter how many reports the
        // switch takes.
        ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return observer->current()->title == "Other"; }));
        player->play(mprisMetadata("Intro", {"Band"}, "First", {"Rock"}, 180'000'000), "Paused");
        // The pause must have been reported before an unchanged current track proves anything.
        ASSERT_TRUE(PrivateSessionBus::processEventsUntil(
            [&] { return !changes.back().next.isPlaying && changes.back().next.title == "Intro"; }));
        EXPECT_EQ(observer->current()->title, "Other");
        EXPECT_TRUE(observer->current()->isPlaying);

        // Once the playing player quits, the paused one's next report is current again.
        paused.reset();
        player->seek(50'000'000);
        ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return observer->current()->title == "Intro"; }));
        EXPECT_FALSE(observer->current()->isPlaying);

        // The observer goes before the shared player is put back to Intro, playing at 40 seconds,
        // so the change is not reported and the next pass starts from the state SetUp left.
        observer.reset();
        player->play(mprisMetadata("Intro", {"Band"}, "First", {"Rock"}, 180'000'000), "Playing");
        player->setPositionMicroseconds(40'000'000);
    }
}

}  // namespace
}  // namespace sorvane
