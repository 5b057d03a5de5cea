// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small MPRIS player for tests: answers property reads of org.mpris.MediaPlayer2 and its Player
// interface on its own bus connection, and emits PropertiesChanged and Seeked on request.
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QVariantMap>

namespace sorvane::testing {

class FakeMprisPlayer final : public QDBusVirtualObject {
public:
    // An empty `desktopEntry` leaves the property out, as some players do.
    FakeMprisPlayer(QDBusConnection connection, QString busName, QString desktopEntry);
    ~FakeMprisPlayer() override;

    // Exports the player object and takes the player's bus name.
    bool publish();

    // Sets the track and state, then announces both in one PropertiesChanged.
    void play(const QVariantMap& metadata, const QString& playbackStatus);
    void setPositionMicroseconds(qint64 position) { position_ = position; }
    void seek(qint64 positionMicroseconds);

    // The number of property reads answered so far.
    int readsAnswered() const { return readsAnswered_; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // A PropertiesChanged of the Player interface sent on `connection` at the player's path.
    static void sendPropertiesChanged(QDBusConnection& connection, const QVariantMap& changed);

private:
    QVariant property(const QString& interfaceName, const QString& name) const;

    QDBusConnection connection_;
    QString busName_;
    QString desktopEntry_;
    QVariantMap metadata_;
    QString playbackStatus_ = QStringLiteral("Stopped");
    qint64 position_ = 0;
    int readsAnswered_ = 0;
};

// MPRIS metadata with a title, artists, album, genres and a length in microseconds.
QVariantMap mprisMetadata(const QString& title, const QStringList& artists, const QString& album,
                          const QStringList& genres, qint64 lengthMicroseconds);

}  // namespace sorvane::testing
