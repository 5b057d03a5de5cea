// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_mpris_player.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace sorvane::testing {
namespace {

// Acts as a media player on a D-Bus connection, answering property reads by hand through a virtual
// object. The test changes the state with play and seek, which store the new values and then
// broadcast them. Incoming Get and GetAll calls read that same state through property, so signals
// and reads agree. Clients can find the player by name once publish has succeeded.
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

}  // namespace

FakeMprisPlayer::FakeMprisPlayer(QDBusConnection connection, QString busName, QString desktopEntry)
    : connection_(std::move(connection)), busName_(std::move(busName)), desktopEntry_(std::move(desktopEntry)) {}

FakeMprisPlayer::~FakeMprisPlayer() {
    // The name goes first, so clients see the player leave before its object stops answering.
    connection_.unregisterService(busName_);
    connection_.unregisterObject(kPath);
}

bool FakeMprisPlayer::publish() {
    // The object is registered before the name, so a client reacting to the new name can read
    // properties at once. If the object can't be registered, the name isn't requested.
    return connection_.registerVirtualObject(kPath, this) && connection_.registerService(busName_);
}

void FakeMprisPlayer::play(const QVariantMap& metadata, const QString& playbackStatus) {
    metadata_ = metadata;
    playbackStatus_ = playbackStatus;
    // Sent after both fields are stored, so a client that reads back on this signal gets the new
    // values.
    sendPropertiesChanged(
        connection_, {{QStringLiteral("Metadata"), metadata_}, {QStringLiteral("PlaybackStatus"), playbackStatus_}});
}

void FakeMprisPlayer::seek(qint64 positionMicroseconds) {
    position_ = positionMicroseconds;
    // MPRIS announces position jumps with Seeked rather than PropertiesChanged, so position has
    // its own signal.
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kPlayer, QStringLiteral("Seeked"));
    signal << position_;
    connection_.send(signal);
}

void FakeMprisPlayer::sendPropertiesChanged(QDBusConnection& connection, const QVariantMap& changed) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kProperties, QStringLiteral("PropertiesChanged"));
    // The arguments are the interface whose properties changed, the new values, and an empty list
    // of invalidated names.
    signal << kPlayer << changed << QStringList();
    connection.send(signal);
}

QString FakeMprisPlayer::introspect(const QString&) const {
    return {};
}

// An invalid QVariant means the property doesn't exist, which is also how an empty desktop entry
// is presented.
QVariant FakeMprisPlayer::property(const QString& interfaceName, const QString& name) const {
    if (interfaceName == kRoot && name == QStringLiteral("DesktopEntry") && !desktopEntry_.isEmpty()) {
        return desktopEntry_;
    }
    if (interfaceName != kPlayer) return {};
    if (name == QStringLiteral("Metadata")) return metadata_;
    if (name == QStringLiteral("PlaybackStatus")) return playbackStatus_;
    if (name == QStringLiteral("Position")) return position_;
    return {};
}

bool FakeMprisPlayer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Returning false tells Qt the message wasn't handled, so the caller gets Qt's own error
    // reply.
    if (message.interface() != kProperties) return false;
    const QVariantList args = message.arguments();
    if (message.member() == QStringLiteral("Get") && args.size() == 2) {
        const QVariant value = property(args.at(0).toString(), args.at(1).toString());
        // Get must reply with a D-Bus variant, hence the QDBusVariant wrapper around the value.
        connection.send(value.isValid()
                            ? message.createReply(QVariant::fromValue(QDBusVariant(value)))
                            : message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such property")));
        // Reads answered with an error count too.
        ++readsAnswered_;
        return true;
    }
    if (message.member() == QStringLiteral("GetAll") && args.size() == 1) {
        QVariantMap all;
        for (const QString& name :
             {QStringLiteral("Metadata"), QStringLiteral("PlaybackStatus"), QStringLiteral("Position")}) {
            // Invalid values are left out, so asking about an interface other than the player's
            // gives an empty map, not an error.
            const QVariant value = property(args.at(0).toString(), name);
            if (value.isValid()) all.insert(name, value);
        }
        connection.send(message.createReply(all));
        ++readsAnswered_;
        return true;
    }
    return false;
}

QVariantMap mprisMetadata(const QString& title, const QStringList& artists, const QString& album,
                          const QStringList& genres, qint64 lengthMicroseconds) {
    // Length is in microseconds: a three-minute track is 180000000.
    return {{QStringLiteral("xesam:title"), title},
            {QStringLiteral("xesam:artist"), artists},
            {QStringLiteral("xesam:album"), album},
            {QStringLiteral("xesam:genre"), genres},
            {QStringLiteral("mpris:length"), lengthMicroseconds}};
}

}  // namespace sorvane::testing
