#include "ui/playback/mpris_player.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QUrl>

#include <cmath>

#include "ui/playback/local_player_model.h"
#include "ui/playback/mpris_player_adaptor.h"
#include "ui/playback/mpris_root_adaptor.h"

namespace sorvane {
namespace {

const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// A track's id as an object path: the queue entry's UUID in hex digits.
QDBusObjectPath trackPath(const QUuid& id) {
    return QDBusObjectPath(QStringLiteral("/com/sorvane/Zephra/track/") +
                           QString::fromLatin1(id.toByteArray(QUuid::Id128)));
}

}  // namespace

MprisPlayer::MprisPlayer(LocalPlayerModel& model, Transport transport, QObject* parent)
    : QObject(parent), model_(model), transport_(std::move(transport)) {
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    if (!transport_.playPause) transport_.playPause = [this] { model_.togglePlayPause(); };
    if (!transport_.next) transport_.next = [this] { model_.playNext(); };
    if (!transport_.previous) transport_.previous = [this] { model_.playPrevious(); };
    for (const auto signal : {&LocalPlayerModel::isPlayingChanged, &LocalPlayerModel::currentTrackIdChanged,
                              &LocalPlayerModel::currentInfoChanged, &LocalPlayerModel::queueChanged}) {
        connect(&model_, signal, this, &MprisPlayer::announceChanges);
    }
    announced_ = changingProperties();
}

MprisPlayer::~MprisPlayer() {
    if (!bus_) return;
    bus_->unregisterService(QString::fromLatin1(busName));
    bus_->unregisterObject(QString::fromLatin1(objectPath));
}

bool MprisPlayer::publish(QDBusConnection bus) {
    if (!bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAdaptors)) return false;
    if (!bus.registerService(QString::fromLatin1(busName))) {
        bus.unregisterObject(QString::fromLatin1(objectPath));
        return false;
    }
    bus_ = std::move(bus);
    return true;
}

void MprisPlayer::playPause() {
    transport_.playPause();
}

void MprisPlayer::play() {
    if (!model_.isPlaying()) transport_.playPause();
}

void MprisPlayer::pause() {
    if (model_.isPlaying()) transport_.playPause();
}

void MprisPlayer::next() {
    transport_.next();
}

void MprisPlayer::previous() {
    transport_.previous();
}

QString MprisPlayer::playbackStatus() const {
    if (!model_.currentTrack()) return QStringLiteral("Stopped");
    return model_.isPlaying() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisPlayer::metadata() const {
    const auto track = model_.currentTrack();
    if (!track) return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
    const auto& info = model_.currentInfo();
    const std::string title = info && !info->title.empty() ? info->title : track->title();
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(trackPath(track->id))},
        {QStringLiteral("xesam:title"), QString::fromStdString(title)},
        {QStringLiteral("xesam:url"), QUrl::fromLocalFile(QString::fromStdString(track->url.string())).toString()},
    };
    if (info && std::isfinite(info->durationSeconds) && info->durationSeconds > 0) {
        metadata.insert(QStringLiteral("mpris:length"), qlonglong(std::llround(info->durationSeconds * 1e6)));
    }
    return metadata;
}

qlonglong MprisPlayer::positionMicroseconds() const {
    const double seconds = model_.positionSeconds();
    return std::isfinite(seconds) && seconds > 0 ? qlonglong(std::llround(seconds * 1e6)) : 0;
}

bool MprisPlayer::hasQueue() const {
    return !model_.queue().empty();
}

QVariantMap MprisPlayer::changingProperties() const {
    const bool queued = hasQueue();
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("CanPlay"), queued},
        {QStringLiteral("CanPause"), queued},
        {QStringLiteral("CanGoNext"), queued},
        {QStringLiteral("CanGoPrevious"), queued},
    };
}

void MprisPlayer::announceChanges() {
    const QVariantMap now = changingProperties();
    QVariantMap changed;
    for (auto property = now.begin(); property != now.end(); ++property) {
        if (announced_.value(property.key()) != property.value()) changed.insert(property.key(), property.value());
    }
    announced_ = now;
    if (changed.isEmpty() || !bus_) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(objectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << QString::fromLatin1(playerInterface) << changed << QStringList();
    bus_->send(signal);
}

}  // namespace sorvane
