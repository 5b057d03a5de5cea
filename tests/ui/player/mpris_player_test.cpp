// The deck as an MPRIS player on a private session bus: a controller on another connection reads
// what plays, drives the transport and hears each change.
#include "ui/playback/mpris_player.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include "fake_player_engine.h"
#include "support/private_session_bus.h"
#include "ui/analysis/mpris_player_info.h"
#include "ui/playback/local_player_model.h"

namespace sorvane::testing {
namespace {

const QString kService = QStringLiteral("org.mpris.MediaPlayer2.Zephra");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

// Keeps the Player properties each PropertiesChanged announced.
class AnnouncementRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QVariantMap> announced;

public slots:
    void record(const QDBusMessage& message) {
        if (message.arguments().value(0).toString() != kPlayer) return;
        announced.push_back(MprisPlayerInfo::plainValue(message.arguments().value(1)).toMap());
    }
};

namespace {

class MprisPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isRunning());
        deckConnection = bus.connect(QStringLiteral("deck"));
        controller = bus.connect(QStringLiteral("controller"));
        model.attach(engine);
        model.addFiles({"/music/One.flac", "/music/Two.flac"});
        ASSERT_TRUE(player.publish(deckConnection));
        ASSERT_TRUE(controller.connect(kService, kPath, kProperties, QStringLiteral("PropertiesChanged"), &recorder,
                                       SLOT(record(QDBusMessage))));
    }

    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, interface, method);
        message.setArguments(arguments);
        return controller.call(message, QDBus::BlockWithGui, 5000);
    }

    QVariant property(const QString& interface, const QString& name) {
        const QDBusMessage reply = call(kProperties, QStringLiteral("Get"), {interface, name});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return MprisPlayerInfo::plainValue(reply.arguments().value(0));
    }

    bool waitForAnnouncement(const QString& name, const QVariant& value) {
        return PrivateSessionBus::processEventsUntil([&] {
            for (const QVariantMap& changed : recorder.announced)
                if (changed.value(name) == value) return true;
            return false;
        });
    }

    PrivateSessionBus bus;
    QDBusConnection deckConnection{QString()};
    QDBusConnection controller{QString()};
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    LocalPlayerModel model{[](const std::filesystem::path&, std::optional<double>,
                              std::function<void(std::vector<LyricLine>)> done) { done({}); }};
    MprisPlayer player{model, {}};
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
    if (model.isPlaying()) model.togglePlayPause();
    ASSERT_EQ(property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("Paused"));

    ASSERT_EQ(call(kPlayer, QStringLiteral("PlayPause")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(model.isPlaying());
    EXPECT_EQ(property(kPlayer, QStringLiteral("PlaybackStatus")), QStringLiteral("Playing"));
    EXPECT_TRUE(waitForAnnouncement(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")));

    const QVariantMap first = property(kPlayer, QStringLiteral("Metadata")).toMap();
    EXPECT_EQ(first.value(QStringLiteral("xesam:title")), QStringLiteral("One"));
    EXPECT_EQ(first.value(QStringLiteral("xesam:url")), QStringLiteral("file:///music/One.flac"));
    EXPECT_EQ(first.value(QStringLiteral("mpris:length")).toLongLong(), 200'000'000);

    ASSERT_EQ(call(kPlayer, QStringLiteral("Next")).type(), QDBusMessage::ReplyMessage);
    const QVariantMap second = property(kPlayer, QStringLiteral("Metadata")).toMap();
    EXPECT_EQ(second.value(QStringLiteral("xesam:title")), QStringLiteral("Two"));
    EXPECT_NE(second.value(QStringLiteral("mpris:trackid")), first.value(QStringLiteral("mpris:trackid")));
    EXPECT_TRUE(PrivateSessionBus::processEventsUntil([&] {
        for (const QVariantMap& changed : recorder.announced)
            if (changed.value(QStringLiteral("Metadata")).toMap().value(QStringLiteral("xesam:title")) ==
                QStringLiteral("Two"))
                return true;
        return false;
    }));

    ASSERT_EQ(call(kPlayer, QStringLiteral("Pause")).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(model.isPlaying());
    ASSERT_EQ(call(kPlayer, QStringLiteral("Pause")).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(model.isPlaying()) << "pausing a paused deck leaves it paused";
    ASSERT_EQ(call(kPlayer, QStringLiteral("Play")).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(model.isPlaying());
}

TEST_F(MprisPlayerTest, AnEmptyDeckIsStoppedWithNoTrack) {
    LocalPlayerModel empty{[](const std::filesystem::path&, std::optional<double>,
                              std::function<void(std::vector<LyricLine>)> done) { done({}); }};
    MprisPlayer idle(empty, {});
    EXPECT_EQ(idle.playbackStatus(), QStringLiteral("Stopped"));
    EXPECT_EQ(idle.metadata().value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    EXPECT_FALSE(idle.hasQueue());
}

}  // namespace
}  // namespace sorvane::testing

#include "mpris_player_test.moc"
