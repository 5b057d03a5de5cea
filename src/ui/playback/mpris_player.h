#pragma once
// The player deck as an MPRIS player: org.mpris.MediaPlayer2.Zephra with the MediaPlayer2 and
// MediaPlayer2.Player interfaces at /org/mpris/MediaPlayer2, so media keys and the desktop's
// player controls reach the deck. Properties follow the deck's model and changes are announced
// with PropertiesChanged. Main thread only.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace sorvane {

class LocalPlayerModel;

class MprisPlayer final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* busName = "org.mpris.MediaPlayer2.Zephra";
    static constexpr const char* objectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* playerInterface = "org.mpris.MediaPlayer2.Player";

    // What the transport methods do; an action left empty calls the model's own.
    struct Transport {
        std::function<void()> playPause;
        std::function<void()> next;
        std::function<void()> previous;
    };

    MprisPlayer(LocalPlayerModel& model, Transport transport, QObject* parent = nullptr);
    ~MprisPlayer() override;

    // Exports the player on `bus` and takes its bus name; false when either is refused.
    bool publish(QDBusConnection bus);

    void playPause();
    void play();
    void pause();
    void next();
    void previous();

    // "Playing", "Paused", or "Stopped" with no current track.
    QString playbackStatus() const;
    // mpris:trackid, xesam:title, xesam:url and mpris:length of the current track; only the
    // no-track id without one.
    QVariantMap metadata() const;
    qlonglong positionMicroseconds() const;
    bool hasQueue() const;

private:
    // The Player properties that change with the deck, by name.
    QVariantMap changingProperties() const;
    void announceChanges();

    LocalPlayerModel& model_;
    Transport transport_;
    std::optional<QDBusConnection> bus_;
    QVariantMap announced_;
};

}  // namespace sorvane
