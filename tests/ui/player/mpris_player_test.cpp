// SPDX-License-Identifier: GPL-3.0-or-later
// The deck as an MPRIS player on a private session bus: a controller on another connection reads
// what plays, drives the transport and hears each change; the interfaces hold every method,
// property and signal of MPRIS 2.2's root and Player interfaces.
#include "ui/playback/mpris_player.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <utility>

#include "fake_player_engine.h"
#include "support/private_session_bus.h"
#include "ui/analysis/mpris_player_info.h"
#include "ui/playback/local_player_model.h"

namespace sorvane::testing {
namespace {

// Drives the deck over D-Bus as a desktop controller would: one connection publishes the player,
// another calls methods, reads properties and listens for signals. The tests compare the model's
// state with the property replies and the announced changes. Both ends live in this process, so
// calls and waits have to keep the event loop running. A reply arrives with its call, but signals
// come on their own, which is why the recorder keeps them and the tests wait for a wanted value.
// Positions on the bus are whole microseconds, those of the model are seconds.
const QString kService = QStringLiteral("org.mpris.MediaPlayer2.Zephra");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

// Keeps the Player properties each PropertiesChanged announced.
class AnnouncementRecorder : public QObject {
    Q_OBJECT
public:
    // One map of changed properties per signal, oldest first; nothing is removed during a test.
    std::vector<QVariantMap> announced;

    // Positions in microseconds, as signalled, oldest first.
    std::vector<qlonglong> seeked;

public slots:
    // The signal's arguments are the interface name, the changed values and the invalidated names.
    // Changes of the root interface are dropped, and plainValue takes the D-Bus wrapping off the
    // values so that tests can compare them.
    void record(const QDBusMessage& message) {
        if (message.arguments().value(0).toString() != kPlayer) return;
        announced.push_back(MprisPlayerInfo::plainValue(message.arguments().value(1)).toMap());
    }
    void recordSeek(qlonglong position) { seeked.push_back(position); }
};

namespace {

class MprisPlayerTest : public ::testing::Test {
protected:
    // This is not done in a constructor because ASSERT_TRUE returns from the function, and a fatal
    // failure here skips the test body. The tracks are queued before publishing, and the
    // controller subscribes before a test changes anything, so no change made by a test is missed.
    // Afterwards the first track is current and already playing.
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning());
        deckConnection = bus.connect(QStringLiteral("deck"));
        controller = bus.connect(QStringLiteral("controller"));
        model.attach(engine);
        model.addFiles({"/music/One.flac", "/music/Two.flac"});
        ASSERT_TRUE(player.publish(deckConnection));
        ASSERT_TRUE(controller.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), &recorder,
                                       SLOT(record(QDBusMessage))));
        ASSERT_TRUE(controller.connect(kService, kPath, kPlayer, QStringLiteral("Seeked"), &recorder,
                                       SLOT(recordSeek(qlonglong))));
    }

    // Set takes its value as a D-Bus variant, hence the QDBusVariant around it. The reply is
    // returned as it is, since a refused value is a result that a test may look for.
    QDBusMessage setProperty(const QString& interface, const QString& name, const QVariant& value) {
        return call(kProperties, QStringLiteral("Set"), {interface, name, QVariant::fromValue(QDBusVariant(value))});
    }

    QString currentTitle() {
        return property(kPlayer, QStringLiteral("Metadata")).toMap().value(QStringLiteral("xesam:title")).toString();
    }

    // Looks through the seeks kept since SetUp, so one that came before the wait counts. To prove
    // a new seek, wait for a position not yet signalled in the test.
    bool waitForSeek(qlonglong position) {
        return PrivateSessionBus::processEventsUntil([&] {
            return std::find(recorder.seeked.begin(), recorder.seeked.end(), position) != recorder.seeked.end();
        });
    }

    // BlockWithGui keeps the event loop running during the wait, so the deck, served by the same
    // thread, can answer; a plain blocking call would hold up its own reply until the 5000 ms ran
    // out. A failure comes back as an error message for the caller to check.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, interface, method);
        message.setArguments(arguments);
        return controller.call(message, QDBus::BlockWithGui, 5000);
    }

    // An error reply fails the check, but the test goes on. Get returns its value inside a
    // variant, which plainValue takes off.
    QVariant property(const QString& interface, const QString& name) {
        const QDBusMessage reply = call(kProperties, QStringLiteral("Get"), {interface, name});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return MprisPlayerInfo::plainValue(reply.arguments().value(0));
    }

    // Searches the maps kept so far and again as events arrive, so a change announced before the
    // wait is found too. An older announcement of the same value also satisfies it.
    bool waitForAnnouncement(const QString& name, const QVariant& value) {
        return PrivateSessionBus::processEventsUntil([&] {
            for (const QVariantMap& changed : recorder.announced)
                if (changed.value(name) == value) return true;
            return false;
        });
    }

    // Members are destroyed in reverse order, so player goes before the model it refers to, and
    // the bus outlasts both connections.
    PrivateSessionBus bus;
    // These two are placeholders until SetUp assigns the real connections, as QDBusConnection has
    // no default constructor.
    QDBusConnection deckConnection{QString()};
    QDBusConnection controller{QString()};
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    // Answers the lyrics look-up at once with no lines, so none is left pending.
    LocalPlayerModel model{[](const std::filesystem::path&, std::optional<double>,
                              std::function<void(std::vector<LyricLine>)> done) { done({}); }};
    int raised = 0;
    int quitRequests = 0;
    // The first three options stay empty; the last two count the calls that Raise and Quit lead
    // to.
    MprisPlayer player{model, {{}, {}, {}, [this] { ++raised; }, [this] { ++quitRequests; }}};
    AnnouncementRecorder recorder;
};

TEST_F(MprisPlayerTest, NamesItselfAsZephrasDeck) {
    EXPECT_EQ(property(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Identity")), QStringLiteral("Zephra"));
    EXPECT_EQ(property(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("DesktopEntry")),
              QStringLiteral("com.sorvane.Zephra"));
    EXPECT_EQ(property(kPlayer, QStringLiteral("CanControl")), true);
    EXPECT_EQ(property(kPlayer, QStringLiteral("CanGoNext")), true);
}

TEST_F(MprisPlayerTest, PlayPauseAndNextDriveTheDeckAndAreAnnounced) {
    // Starts from a paused deck, so that PlayPause has to start it and the change to Playing is a
    // real one.
    if (model.isPlaying()) model.togglePlayPause();
    ASSERT_EQ(property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("Paused"));

    ASSERT_EQ(call(kPlayer, QStringLiteral("PlayPause")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(model.isPlaying());
    EXPECT_EQ(property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("Playing"));
    EXPECT_TRUE(waitForAnnouncement(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));

    const QVariantMap first = property(kPlayer, QStringLiteral("Metadata")).toMap();
    EXPECT_EQ(first.value(QStringLiteral("xesam:title")), QStringLiteral("One"));
    EXPECT_EQ(first.value(QStringLiteral("xesam:url")), QStringLiteral("file:///music/One.flac"));
    // The track lasts 200 s, which is 200'000'000 microseconds.
    EXPECT_EQ(first.value(QStringLiteral("mpris:length")).toLongLong(), 200'000'000);

    ASSERT_EQ(call(kPlayer, QStringLiteral("Next")).type(), QDBusMessage::ReplyMessage);
    const QVariantMap second = property(kPlayer, QStringLiteral("Metadata")).toMap();
    EXPECT_EQ(second.value(QStringLiteral("xesam:title")), QStringLiteral("Two"));
    EXPECT_NE(second.value(QStringLiteral("mpris:trackid")), first.value(QStringLiteral("mpris:trackid")));
    // waitForAnnouncement compares a whole value; here just the title inside the announced
    // Metadata map matters, so the search looks one level deeper.
    EXPECT_TRUE(PrivateSessionBus::processEventsUntil([&] {
        for (const QVariantMap& changed : recorder.announced)
            if (changed.value(QStringLiteral("Metadata")).toMap().value(QStringLiteral("xesam:title")) ==
                QStringLiteral("Two"))
                return true;
        return false;
    }));

    ASSERT_EQ(call(kPlayer, QStringLiteral("Pause")).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(model.isPlaying());
    // A Pause that merely toggled would start the deck again on this second call.
    ASSERT_EQ(call(kPlayer, QStringLiteral("Pause")).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(model.isPlaying()) << "pausing a paused deck leaves it paused";
    ASSERT_EQ(call(kPlayer, QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(model.isPlaying());
}

// What the object tells about itself: "interface member(in-signature) kind", with a property's type
// and access.
QSet<QString> introspectedMembers(const QString& xml) {
    QSet<QString> members;
    QXmlStreamReader reader(xml);
    QString interface;
    QString member;
    QString kind;
    QString signature;
    // A method or signal is stored at its closing tag, since its arguments are child elements that
    // arrive after the name. Clearing member marks that no such element is open, so a later arg is
    // not added to it.
    const auto finishMember = [&] {
        if (!member.isEmpty()) members.insert(interface + ' ' + member + '(' + signature + ") " + kind);
        member.clear();
    };
    // atEnd() is also true after a parse error, so broken XML ends the loop with the members read
    // up to there.
    while (!reader.atEnd()) {
        reader.readNext();
        const auto attributes = reader.attributes();
        if (reader.isStartElement()) {
            const auto element = reader.name();
            if (element == QLatin1String("interface")) {
                interface = attributes.value(QLatin1String("name")).toString();
            } else if (element == QLatin1String("method") || element == QLatin1String("signal")) {
                member = attributes.value(QLatin1String("name")).toString();
                kind = element.toString();
                signature.clear();
            } else if (element == QLatin1String("arg") && !member.isEmpty() &&
                       (kind == QLatin1String("signal") ||
                        attributes.value(QLatin1String("direction")) != QLatin1String("out"))) {
                // A method's out arguments are left out, while a signal's arguments all count.
                // SetPosition with in arguments o and x thus ends up as "SetPosition(ox) method",
                // and Seeked with x as "Seeked(x) signal".
                signature += attributes.value(QLatin1String("type")).toString();
            } else if (element == QLatin1String("property")) {
                // A property has no arguments to wait for, so it is stored at its opening tag, for
                // example as "Volume d readwrite" after the interface name.
                members.insert(interface + ' ' + attributes.value(QLatin1String("name")).toString() + ' ' +
                               attributes.value(QLatin1String("type")).toString() + ' ' +
                               attributes.value(QLatin1String("access")).toString());
            }
        } else if (reader.isEndElement() &&
                   (reader.name() == QLatin1String("method") || reader.name() == QLatin1String("signal"))) {
            finishMember();
        }
    }
    return members;
}

TEST_F(MprisPlayerTest, TheInterfacesHoldEveryMethodPropertyAndSignalOfMpris) {
    const QDBusMessage reply =
        call(QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    const QSet<QString> offered = introspectedMembers(reply.arguments().value(0).toString());
    const QString root = kRoot + ' ';
    // Hides the fixture's player in this test: here it is the interface name put before a member.
    const QString player = kPlayer + ' ';
    const QStringList required{
        root + "Raise() method",
        root + "Quit() method",
        root + "CanQuit b read",
        root + "CanRaise b read",
        root + "HasTrackList b read",
        root + "Identity s read",
        root + "DesktopEntry s read",
        root + "SupportedUriSchemes as read",
        root + "SupportedMimeTypes as read",
        player + "Next() method",
        player + "Previous() method",
        player + "Pause() method",
        player + "PlayPause() method",
        player + "Stop() method",
        player + "Play() method",
        player + "Seek(x) method",
        player + "SetPosition(ox) method",
        player + "OpenUri(s) method",
        player + "Seeked(x) signal",
        player + "PlaybackStatus s read",
        player + "LoopStatus s readwrite",
        player + "Rate d readwrite",
        player + "Shuffle b readwrite",
        player + "Metadata a{sv} read",
        player + "Volume d readwrite",
        player + "Position x read",
        player + "MinimumRate d read",
        player + "MaximumRate d read",
        player + "CanGoNext b read",
        player + "CanGoPrevious b read",
        player + "CanPlay b read",
        player + "CanPause b read",
        player + "CanSeek b read",
        player + "CanControl b read",
    };
    // Checks one way only: members beyond this list are allowed, and a missing one is named in the
    // failure.
    for (const QString& member : required) EXPECT_TRUE(offered.contains(member)) << member.toStdString();
}

TEST_F(MprisPlayerTest, EveryPropertyReadsTheDecksState) {
    // The table below expects Playing, which relies on SetUp leaving the deck playing without a
    // further call.
    ASSERT_TRUE(model.isPlaying());
    struct Case {
        QString interface;
        const char* name;
        QVariant expected;
    };
    // The expected variants have the types the bus delivers, such as a 64-bit Position and a
    // double Rate. MinimumRate and MaximumRate are both 1.0, so one speed is offered, and
    // CanGoPrevious is true even on the first track.
    const std::vector<Case> cases{
        {kRoot, "CanQuit", true},
        {kRoot, "CanRaise", true},
        {kRoot, "HasTrackList", false},
        {kRoot, "Identity", QStringLiteral("Zephra")},
        {kRoot, "DesktopEntry", QStringLiteral("com.sorvane.Zephra")},
        {kRoot, "SupportedUriSchemes", QStringList{QStringLiteral("file")}},
        {kPlayer, "PlaybackStatus", QStringLiteral("Playing")},
        {kPlayer, "LoopStatus", QStringLiteral("None")},
        {kPlayer, "Rate", 1.0},
        {kPlayer, "Shuffle", false},
        {kPlayer, "Volume", 1.0},
        {kPlayer, "Position", qlonglong(0)},
        {kPlayer, "MinimumRate", 1.0},
        {kPlayer, "MaximumRate", 1.0},
        {kPlayer, "CanGoNext", true},
        {kPlayer, "CanGoPrevious", true},
        {kPlayer, "CanPlay", true},
        {kPlayer, "CanPause", true},
        {kPlayer, "CanSeek", true},
        {kPlayer, "CanControl", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(property(c.interface, QString::fromLatin1(c.name)), c.expected);
    }
    // Tested by contains, so the deck may list further types in any order.
    const QStringList types = property(kRoot, QStringLiteral("SupportedMimeTypes")).toStringList();
    for (const char* type : {"audio/flac", "audio/mpeg", "audio/wav", "audio/mp4", "audio/aiff"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type;
}

TEST_F(MprisPlayerTest, RaiseShowsTheWindowAndQuitEndsTheApplication) {
    ASSERT_EQ(call(kRoot, QStringLiteral("Raise")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(raised, 1);
    ASSERT_EQ(call(kRoot, QStringLiteral("Quit")).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(quitRequests, 1);

    // This player shares the model but is not published, so it is asked directly. With no
    // callbacks given, it has nothing to call for Raise or Quit.
    MprisPlayer bare(model, {});
    EXPECT_FALSE(bare.canRaise()) << "a player given no window says it cannot raise one";
    EXPECT_FALSE(bare.canQuit());
}

TEST_F(MprisPlayerTest, StopPausesAtTheStartAndPlayGoesOnFromThere) {
    // Moving to 42 s first makes the return to 0 visible.
    model.seek(42);
    ASSERT_EQ(call(kPlayer, QStringLiteral("Stop")).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(model.isPlaying());
    EXPECT_EQ(model.positionSeconds(), 0);
    // The model just reads as not playing, at 0; PlaybackStatus is what tells Stopped from Paused.
    EXPECT_EQ(property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("Stopped"));
    EXPECT_TRUE(waitForAnnouncement(QStringLiteral("PlaybackStatus"), QStringLiteral("Stopped")));
    EXPECT_EQ(currentTitle(), QStringLiteral("One"));

    ASSERT_EQ(call(kPlayer, QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(model.isPlaying());
    EXPECT_EQ(property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("Playing"));
    // Play goes on with the loaded track, so the engine's last call is a resume and not a new
    // start.
    EXPECT_EQ(engine->calls.back(), "resume");
}

TEST_F(MprisPlayerTest, SeekAndSetPositionMoveTheDeckAndAreSignalled) {
    const auto trackId = property(kPlayer, QStringLiteral("Metadata")).toMap().value(QStringLiteral("mpris:trackid"));
    // Gives back the reply type alone: a position that is ignored still gets a normal reply, so
    // the model has to be checked as well.
    const auto setPosition = [&](const QVariant& id, qlonglong position) {
        return call(kPlayer, QStringLiteral("SetPosition"), {id, position}).type();
    };
    ASSERT_EQ(setPosition(trackId, 10'000'000), QDBusMessage::ReplyMessage);
    EXPECT_EQ(model.positionSeconds(), 10);
    EXPECT_TRUE(waitForSeek(10'000'000));

    struct Case {
        const char* what;
        qlonglong offset;
        double expectedSeconds;
    };
    // The offsets add to the position left by the step before, starting from 10 s: 10 + 5 = 15,
    // then 15 - 2.5 = 12.5, and 12.5 - 100 falls before the start and is held at 0.
    for (const Case& c :
         {Case{"forward", 5'000'000, 15}, Case{"back", -2'500'000, 12.5}, Case{"before the start", -100'000'000, 0}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(call(kPlayer, QStringLiteral("Seek"), {c.offset}).type(), QDBusMessage::ReplyMessage);
        EXPECT_DOUBLE_EQ(model.positionSeconds(), c.expectedSeconds);
        EXPECT_EQ(property(kPlayer, QStringLiteral("Position")).toLongLong(), qlonglong(c.expectedSeconds * 1e6));
    }

    const auto stale = QVariant::fromValue(QDBusObjectPath(QStringLiteral("/com/sorvane/Zephra/track/0")));
    // The ignored requests are 30 s with an id that is not the current track's, one microsecond
    // before the start, and 201 s in a track of 200 s. The deck stays at 0, where the last seek
    // left it.
    for (const auto& [id, position] : {std::pair{stale, qlonglong(30'000'000)}, std::pair{trackId, qlonglong(-1)},
                                       std::pair{trackId, qlonglong(201'000'000)}}) {
        ASSERT_EQ(setPosition(id, position), QDBusMessage::ReplyMessage);
        EXPECT_EQ(model.positionSeconds(), 0) << "another track's id or a position outside the track is ignored";
    }

    model.seek(42);
    EXPECT_TRUE(waitForSeek(42'000'000)) << "a seek in the window is signalled too";

    // 42 s + 500 s lies past the 200 s end. The cast keeps the argument a 64-bit integer, as the x
    // in Seek(x) asks.
    ASSERT_EQ(call(kPlayer, QStringLiteral("Seek"), {qlonglong(500'000'000)}).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(currentTitle(), QStringLiteral("Two")) << "a seek past the end goes to the next track";
}

TEST_F(MprisPlayerTest, WritablePropertiesDriveTheDeck) {
    struct Case {
        const char* name;
        QVariant value;
        std::function<bool()> holds;
    };
    // The cases run in order on one deck. A volume above the range is held at maximumVolume and
    // one below it at 0. Setting Shuffle to true twice shows that the property sets a state and
    // does not toggle it. Rate 1.0 leaves the deck playing, while Rate 0.0 pauses it and so comes
    // after the case that needs it playing.
    const std::vector<Case> cases{
        {"Volume", 0.5, [&] { return model.volume() == 0.5; }},
        {"Volume", 3.0, [&] { return model.volume() == LocalPlayerModel::maximumVolume; }},
        {"Volume", -1.0, [&] { return model.volume() == 0; }},
        {"LoopStatus", QStringLiteral("Playlist"), [&] { return model.repeatMode() == RepeatMode::all; }},
        {"LoopStatus", QStringLiteral("Track"), [&] { return model.repeatMode() == RepeatMode::one; }},
        {"LoopStatus", QStringLiteral("None"), [&] { return model.repeatMode() == RepeatMode::off; }},
        {"Shuffle", true, [&] { return model.shuffleEnabled(); }},
        {"Shuffle", true, [&] { return model.shuffleEnabled(); }},
        {"Shuffle", false, [&] { return !model.shuffleEnabled(); }},
        {"Rate", 1.0, [&] { return model.isPlaying(); }},
        {"Rate", 0.0, [&] { return !model.isPlaying(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value.toString().toStdString());
        const QDBusMessage reply = setProperty(kPlayer, QString::fromLatin1(c.name), c.value);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_TRUE(c.holds());
    }
    // Later cases have overwritten these values, but the recorder kept their announcements.
    EXPECT_TRUE(waitForAnnouncement(QStringLiteral("Volume"), 0.5));
    EXPECT_TRUE(waitForAnnouncement(QStringLiteral("LoopStatus"), QStringLiteral("Track")));
    EXPECT_TRUE(waitForAnnouncement(QStringLiteral("Shuffle"), true));
}

TEST_F(MprisPlayerTest, LoopStatusAnnouncesOnlyWhereItStopsAndRefusesAnUnknownValue) {
    ASSERT_EQ(model.repeatMode(), RepeatMode::off);
    ASSERT_EQ(setProperty(kPlayer, QStringLiteral("LoopStatus"), QStringLiteral("Playlist")).type(),
              QDBusMessage::ReplyMessage);
    // Signals from one sender arrive in order, so once Playlist is here, a Track announced on the
    // way from None would already be in the list that the loop checks.
    ASSERT_TRUE(waitForAnnouncement(QStringLiteral("LoopStatus"), QStringLiteral("Playlist")));
    for (const QVariantMap& changed : recorder.announced)
        EXPECT_NE(changed.value(QStringLiteral("LoopStatus")), QStringLiteral("Track"))
            << "a setting passed on the way";

    // LoopStatus takes None, Track or Playlist; another text gets an error reply and leaves the
    // repeat mode as set above.
    const QDBusMessage refused = setProperty(kPlayer, QStringLiteral("LoopStatus"), QStringLiteral("Sometimes"));
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(model.repeatMode(), RepeatMode::all);
}

TEST_F(MprisPlayerTest, CanGoNextSaysWhetherNextMovesAnywhere) {
    struct Case {
        const char* what;
        bool onLastTrack;
        RepeatMode repeat;
        bool shuffle;
        bool canGoNext;
    };
    // Repeating one track does not take Next past the end of the queue, while repeating the
    // playlist or shuffling does.
    const std::vector<Case> cases{
        {"first track", false, RepeatMode::off, false, true},
        {"last track", true, RepeatMode::off, false, false},
        {"last track, repeating the track", true, RepeatMode::one, false, false},
        {"last track, repeating the playlist", true, RepeatMode::all, false, true},
        {"last track, shuffled", true, RepeatMode::off, true, true},
    };
    model.play(model.queue().front().id);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.play((c.onLastTrack ? model.queue().back() : model.queue().front()).id);
        while (model.repeatMode() != c.repeat) model.cycleRepeatMode();
        // Repeat mode and shuffle carry over from the case before, so each is changed only while
        // it differs from the wanted setting.
        if (model.shuffleEnabled() != c.shuffle) model.toggleShuffle();
        EXPECT_EQ(property(kPlayer, QStringLiteral("CanGoNext")), c.canGoNext);
    }
    EXPECT_TRUE(waitForAnnouncement(QStringLiteral("CanGoNext"), false));
}

TEST_F(MprisPlayerTest, ALoneTrackGoesNowhereButRoundARepeatedPlaylistAndAnEmptyQueueSaysSo) {
    // Leaves one track in the queue. Shuffle then has no other track to pick, whereas a repeated
    // playlist leads from the last track back to the first, here the same one.
    model.removeTrack(model.queue().back().id);
    model.play(model.queue().front().id);
    model.toggleShuffle();
    EXPECT_EQ(property(kPlayer, QStringLiteral("CanGoNext")), false);  // shuffling one track moves nowhere
    while (model.repeatMode() != RepeatMode::all) model.cycleRepeatMode();
    EXPECT_EQ(property(kPlayer, QStringLiteral("CanGoNext")), true);

    // Removing the last track empties the queue, and the four properties must then be both
    // announced and read as false.
    model.removeTrack(model.queue().front().id);
    for (const char* name : {"CanGoPrevious", "CanGoNext", "CanPlay", "CanPause"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(waitForAnnouncement(QString::fromLatin1(name), false));
        EXPECT_EQ(property(kPlayer, QString::fromLatin1(name)), false);
    }
}

TEST_F(MprisPlayerTest, OpenUriPlaysALocalAudioFileAndRefusesEverythingElse) {
    QTemporaryDir folder;
    for (const char* name : {"Three.flac", "notes.txt"}) {
        // The files are created without content, so OpenUri is tested on their names and on
        // whether they exist, not on sound data.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString base = QUrl::fromLocalFile(folder.path()).toString();
    // Refused in turn: a scheme other than file, a file that is not audio, one that does not
    // exist, a file URI that names another host although its path exists here, and text that is no
    // URI. The queue must keep just the two tracks from SetUp.
    for (const QString& refused :
         {QStringLiteral("https://example.com/Three.flac"), base + QStringLiteral("/notes.txt"),
          base + QStringLiteral("/Missing.flac"), QStringLiteral("file://elsewhere") + folder.path() + "/Three.flac",
          QStringLiteral("not a uri")}) {
        SCOPED_TRACE(refused.toStdString());
        const QDBusMessage reply = call(kPlayer, QStringLiteral("OpenUri"), {refused});
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(model.queue().size(), 2u);
    }

    // The accepted file joins the queue and becomes the playing track at once. It holds no tags,
    // so its title comes from the file name.
    const QDBusMessage reply = call(kPlayer, QStringLiteral("OpenUri"), {base + QStringLiteral("/Three.flac")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(model.queue().size(), 3u);
    EXPECT_EQ(currentTitle(), QStringLiteral("Three"));
    EXPECT_TRUE(model.isPlaying());
}

TEST_F(MprisPlayerTest, AnEmptyDeckIsStoppedWithNoTrack) {
    LocalPlayerModel empty{[](const std::filesystem::path&, std::optional<double>,
                              std::function<void(std::vector<LyricLine>)> done) { done({}); }};
    // Not published, so its state is read by direct calls. MPRIS reserves the NoTrack path for the
    // case of no current track, which is why the metadata has a track id even here.
    MprisPlayer idle(empty, {});
    EXPECT_EQ(idle.playbackStatus(), QStringLiteral("Stopped"));
    EXPECT_EQ(idle.metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    EXPECT_FALSE(idle.hasQueue());
}

}  // namespace
}  // namespace sorvane::testing

#include "mpris_player_test.moc"
