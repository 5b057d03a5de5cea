#pragma once
// The org.mpris.MediaPlayer2.Player interface of the deck's MPRIS player: transport and what plays.
#include <QDBusAbstractAdaptor>
#include <QString>
#include <QVariantMap>

#include "ui/playback/mpris_player.h"

namespace sorvane {

class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Rate READ unitRate)
    Q_PROPERTY(double MinimumRate READ unitRate)
    Q_PROPERTY(double MaximumRate READ unitRate)
    Q_PROPERTY(bool CanPlay READ hasQueue)
    Q_PROPERTY(bool CanPause READ hasQueue)
    Q_PROPERTY(bool CanGoNext READ hasQueue)
    Q_PROPERTY(bool CanGoPrevious READ hasQueue)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(bool CanControl READ yes)
public:
    explicit MprisPlayerAdaptor(MprisPlayer* player) : QDBusAbstractAdaptor(player), player_(*player) {}

    QString playbackStatus() const { return player_.playbackStatus(); }
    QVariantMap metadata() const { return player_.metadata(); }
    qlonglong position() const { return player_.positionMicroseconds(); }
    double unitRate() const { return 1.0; }
    bool hasQueue() const { return player_.hasQueue(); }
    bool no() const { return false; }
    bool yes() const { return true; }

public slots:
    void PlayPause() { player_.playPause(); }
    void Play() { player_.play(); }
    void Pause() { player_.pause(); }
    void Next() { player_.next(); }
    void Previous() { player_.previous(); }

private:
    MprisPlayer& player_;
};

}  // namespace sorvane
