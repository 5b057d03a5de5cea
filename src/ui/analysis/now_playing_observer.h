// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Follows the songs other music players play, through MPRIS on the D-Bus session bus, keeps the
// last report as `current` (a player that is not playing never takes over from one that is) and
// hands every change to `onTrackChange`.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/recommendation/now_playing_track.h"
#include "core/support/application_identity.h"

namespace sorvane {

class NowPlayingObserver final : public QObject {
    Q_OBJECT

public:
    // One player: its well-known bus name and the bundle identifier copied into its tracks.
    struct Adapter {
        QString busName;
        std::string sourceBundleID;
    };

    using TrackChange = std::function<void(const std::optional<NowPlayingTrack>& old, const NowPlayingTrack& next)>;

    explicit NowPlayingObserver(QDBusConnection bus = QDBusConnection::sessionBus(),
                                ApplicationIdentity identity = ApplicationIdentity(), QObject* parent = nullptr);
    ~NowPlayingObserver() override;

    const std::optional<NowPlayingTrack>& current() const { return current_; }

    // Receives the previous `current` and the new track; set before start().
    TrackChange onTrackChange;

    // Subscribes to the players' announcements and reads the players already running; only once.
    void start();

    // The track described by a player-info dictionary (see MprisPlayerInfo), or nothing when there
    // is no dictionary or no title.
    static std::optional<NowPlayingTrack> track(const std::optional<QVariantMap>& info, const Adapter& adapter);

signals:
    void currentChanged();

private slots:
    void onNameOwnerChanged(const QDBusMessage& message);
    void onPropertiesChanged(const QDBusMessage& message);
    void onSeeked(const QDBusMessage& message);

private:
    struct Player {
        QString owner;  // unique bus name that owns the player's well-known name
        std::string sourceBundleID;
        bool identified = false;
        QVariantMap metadata;
        QString playbackStatus;
        std::optional<qint64> positionMicroseconds;
        std::optional<NowPlayingTrack> lastReport;
    };

    void addPlayer(const QString& busName, const QString& owner);
    void askOwner(const QString& busName, const QString& interface, const QString& property,
                  std::function<void(Player&, const QDBusMessage&)> onReply);
    void identify(const QString& busName);
    void readAll(const QString& busName);
    void readPosition(const QString& busName);
    Player* playerOwnedBy(const QString& busName, const QString& owner);
    void publish(const QString& busName);
    void deliver(const QString& busName, const NowPlayingTrack& next);

    QDBusConnection bus_;
    ApplicationIdentity identity_;
    bool started_ = false;
    std::map<QString, Player> players_;
    std::optional<NowPlayingTrack> current_;
    QString currentBusName_;  // the player `current_` came from
};

}  // namespace sorvane
