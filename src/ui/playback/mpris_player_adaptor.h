// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The org.mpris.MediaPlayer2.Player interface of the deck's MPRIS player: transport, position,
// volume, repeat and shuffle, and what plays.
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

#include "ui/playback/mpris_player.h"

namespace sorvane {

// Presents the deck to D-Bus as the MPRIS player interface and holds no playback state of its own.
// Property reads and writes and method calls are passed to MprisPlayer, apart from the fixed rate
// and CanControl values, so reads give the state at that moment. MprisPropertiesAdaptor finds this
// object by the interface name in its class info and serves the properties declared here. Jumps of
// the position travel the other way, from the player's signal to the D-Bus signal.
class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ unitRate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ unitRate)
    Q_PROPERTY(double MaximumRate READ unitRate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ hasQueue)
    Q_PROPERTY(bool CanPlay READ hasQueue)
    Q_PROPERTY(bool CanPause READ hasQueue)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ yes)
public:
    explicit MprisPlayerAdaptor(MprisPlayer* player) : QDBusAbstractAdaptor(player), player_(*player) {
        // Only the adaptors are exported, so the player's own signal would not reach the bus; it
        // is passed on through this one.
        connect(player, &MprisPlayer::seeked, this, &MprisPlayerAdaptor::Seeked);
    }

    QString playbackStatus() const { return player_.playbackStatus(); }
    QString loopStatus() const { return player_.loopStatus(); }
    void setLoopStatus(const QString& status) { player_.setLoopStatus(status); }
    // Serves the current, minimum and maximum rate alike; equal limits tell clients that the speed
    // cannot be changed.
    double unitRate() const { return 1.0; }
    void setRate(double rate) { player_.setRate(rate); }
    bool shuffle() const { return player_.shuffle(); }
    void setShuffle(bool shuffle) { player_.setShuffle(shuffle); }
    QVariantMap metadata() const { return player_.metadata(); }
    double volume() const { return player_.volume(); }
    void setVolume(double volume) { player_.setVolume(volume); }
    qlonglong position() const { return player_.positionMicroseconds(); }
    // Backs CanPlay, CanPause and CanGoPrevious, so all three turn false together when the queue
    // is empty.
    bool hasQueue() const { return player_.hasQueue(); }
    bool canGoNext() const { return player_.canGoNext(); }
    bool canSeek() const { return player_.canSeek(); }
    bool yes() const { return true; }

public slots:
    // Slot names are the method names on the bus, so their capital letters are part of the
    // interface.
    void Next() { player_.next(); }
    void Previous() { player_.previous(); }
    void Pause() { player_.pause(); }
    void PlayPause() { player_.playPause(); }
    void Stop() { player_.stop(); }
    void Play() { player_.play(); }
    void Seek(qlonglong Offset) { player_.seek(Offset); }
    void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) { player_.setPosition(TrackId, Position); }
    void OpenUri(const QString& Uri) {
        // An accepted address gives no text and the call ends with a normal empty reply; a refusal
        // turns its text into an error reply.
        if (const auto refusal = player_.openUri(Uri)) player_.refuseCall(*refusal);
    }

signals:
    void Seeked(qlonglong Position);

private:
    // The player is also this object's parent, so the reference stays valid for the adaptor's
    // lifetime.
    MprisPlayer& player_;
};

}  // namespace sorvane
