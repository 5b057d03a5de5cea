// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player deck as an MPRIS player: org.mpris.MediaPlayer2.Zephra with the MediaPlayer2 and
// MediaPlayer2.Player interfaces at /org/mpris/MediaPlayer2, so media keys and the desktop's
// player controls reach the deck. Properties follow the deck's model and changes are announced
// with PropertiesChanged; a jump of the position with Seeked. Main thread only.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace sorvane {

class LocalPlayerModel;

class MprisPlayer final : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* busName = "org.mpris.MediaPlayer2.Zephra";
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";

    // What the transport and window methods do; a transport action left empty calls the model's
    // own, and the player cannot raise or quit what it has no action for.
    struct Transport {
        std::function<void()> playPause;
        std::function<void()> next;
        std::function<void()> previous;
        std::function<void()> raise;
        std::function<void()> quit;
    };

    MprisPlayer(LocalPlayerModel& model, Transport transport, QObject* parent = nullptr);
    ~MprisPlayer() override;

    // Exports the player on `bus` and takes its bus name; false when either is refused.
    bool publish(QDBusConnection bus);

    // The root interface.
    bool canRaise() const { return bool(transport_.raise); }
    bool canQuit() const { return bool(transport_.quit); }
    void raise();
    void quit();
    static QStringList supportedUriSchemes();
    static QStringList supportedMimeTypes();

    // The transport.
    void playPause();
    void play();
    void pause();
    // Pauses and returns to the track's start; Play then starts the track from there.
    void stop();
    void next();
    void previous();
    // Moves the position by `offsetMicroseconds`; before the start means the start, past the end
    // means the next track.
    void seek(qlonglong offsetMicroseconds);
    // Moves to `positionMicroseconds` of the current track; ignored for another track's id or a
    // position outside the track.
    void setPosition(const QDBusObjectPath& trackId, qlonglong positionMicroseconds);
    // Queues and plays a local audio file given as a file:// address; returns why it refused
    // anything else (another scheme, a file the deck does not play, a missing file).
    std::optional<QString> openUri(const QString& uri);
    // Answers the D-Bus call being handled with a "not supported" error saying `reason`.
    void refuseCall(const QString& reason);

    // "Playing", "Paused", or "Stopped" with no current track or after Stop.
    QString playbackStatus() const;
    // mpris:trackid, xesam:title, xesam:url and mpris:length of the current track; only the
    // no-track id without one.
    QVariantMap metadata() const;
    qlonglong positionMicroseconds() const;
    bool hasQueue() const;
    // Whether Next moves anywhere: false on the last track of a queue that neither repeats nor shuffles.
    bool canGoNext() const;
    bool canSeek() const;
    // The deck's linear volume: 1 is unity, up to the deck's maximum above it.
    double volume() const;
    void setVolume(double volume);
    // "None", "Track" or "Playlist": the deck's repeat setting; another value is refused with an
    // InvalidArgs error to the D-Bus caller.
    QString loopStatus() const;
    void setLoopStatus(const QString& status);
    bool shuffle() const;
    void setShuffle(bool shuffle);
    // The deck plays at its own speed only; a rate of 0 pauses it, as the interface allows.
    void setRate(double rate);

signals:
    // The position jumped to `positionMicroseconds`.
    void seeked(qlonglong positionMicroseconds);

private:
    // The Player properties that change with the deck, by name.
    QVariantMap changingProperties() const;
    void announceChanges();
    void announceSeek();
    void leaveStopped();

    LocalPlayerModel& model_;
    Transport transport_;
    std::optional<QDBusConnection> bus_;
    QVariantMap announced_;
    bool stopped_ = false;
    bool holdingAnnouncements_ = false;
};

}  // namespace sorvane
