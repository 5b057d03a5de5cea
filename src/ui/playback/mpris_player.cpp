// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/mpris_player.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "ui/playback/audio_file_expansion.h"
#include "ui/playback/local_player_model.h"
#include "ui/playback/mpris_player_adaptor.h"
#include "ui/playback/mpris_properties_adaptor.h"
#include "ui/playback/mpris_root_adaptor.h"

namespace sorvane {
namespace {

// Carries MPRIS requests to the deck and the deck's changes back to the bus. D-Bus calls arrive
// through the adaptors made in the constructor and end in a transport action or a call on the
// model. In the other direction, model signals reach announceChanges, which compares a fresh
// snapshot of the properties with the last one and sends only what differs. The stopped state is
// kept here, beside the model's playing flag, and has to be brought up to date before each
// comparison. Nothing is sent as a property change until publish has succeeded.
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// A track's id as an object path: the queue entry's UUID in hex digits.
QDBusObjectPath trackPath(const QUuid& id) {
    return QDBusObjectPath(QStringLiteral("/com/sorvane/Zephra/track/") +
                           QString::fromLatin1(id.toByteArray(QUuid::Id128)));
}

// Rounds to the nearest microsecond, so 1.5 gives 1500000. NaN, infinity, zero and negative values
// give 0, which canSeek takes as an unknown length.
qlonglong microseconds(double seconds) {
    return std::isfinite(seconds) && seconds > 0 ? qlonglong(std::llround(seconds * 1e6)) : 0;
}

// A local file named by a file:// address, or nothing for any other address.
std::optional<std::filesystem::path> localFile(const QString& uri) {
    // Strict parsing rejects a malformed address instead of repairing it. A bare path such as
    // /music/a.flac has no scheme and is refused too.
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("file")) return std::nullopt;
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) return std::nullopt;
    // The path comes back percent-decoded, so %20 is already a space when the file name is encoded
    // below.
    const QString path = url.path();
    if (path.isEmpty()) return std::nullopt;
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

}  // namespace

MprisPlayer::MprisPlayer(LocalPlayerModel& model, Transport transport, QObject* parent)
    : QObject(parent), model_(model), transport_(std::move(transport)) {
    // The adaptors are children of this object, which deletes them. They have to exist before
    // publish, which exports the adaptors it finds here.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    new MprisPropertiesAdaptor(this, *this);
    // Filling the empty transport actions here lets the methods below call them unchecked. An
    // empty raise or quit stays empty, because canRaise and canQuit report exactly that.
    if (!transport_.playPause) transport_.playPause = [this] { model_.togglePlayPause(); };
    if (!transport_.next) transport_.next = [this] { model_.playNext(); };
    if (!transport_.previous) transport_.previous = [this] { model_.playPrevious(); };
    // Connected before announceChanges because Qt runs slots in connection order. The other way
    // round, starting playback after a stop would be compared while stopped_ is still set, and
    // clients would go on seeing Stopped.
    for (const auto signal : {&LocalPlayerModel::isPlayingChanged, &LocalPlayerModel::currentTrackIdChanged}) {
        connect(&model_, signal, this, &MprisPlayer::leaveStopped);
    }
    for (const auto signal :
         {&LocalPlayerModel::isPlayingChanged, &LocalPlayerModel::currentTrackIdChanged,
          &LocalPlayerModel::currentInfoChanged, &LocalPlayerModel::queueChanged, &LocalPlayerModel::volumeChanged,
          &LocalPlayerModel::repeatModeChanged, &LocalPlayerModel::shuffleEnabledChanged}) {
        connect(&model_, signal, this, &MprisPlayer::announceChanges);
    }
    connect(&model_, &LocalPlayerModel::seeked, this, &MprisPlayer::announceSeek);
    // The starting point for the first comparison, so that only later changes count as changes.
    announced_ = changingProperties();
}

MprisPlayer::~MprisPlayer() {
    // bus_ is set only when both registrations succeeded, so there is nothing to undo otherwise.
    // The name goes first, so the object is present for as long as the name is held.
    if (!bus_) return;
    bus_->unregisterService(QString::fromLatin1(busName));
    bus_->unregisterObject(QString::fromLatin1(objectPath));
}

bool MprisPlayer::publish(QDBusConnection bus) {
    // The object is registered before the name, so a client that reacts to the name appearing
    // already finds the object.
    if (!bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAdaptors)) return false;
    if (!bus.registerService(QString::fromLatin1(busName))) {
        // When the name is refused, the object is withdrawn again, which leaves no half-published
        // player and lets a later call start afresh.
        bus.unregisterObject(QString::fromLatin1(objectPath));
        return false;
    }
    bus_ = std::move(bus);
    return true;
}

// Root

void MprisPlayer::raise() {
    if (transport_.raise) transport_.raise();
}

void MprisPlayer::quit() {
    if (transport_.quit) transport_.quit();
}

QStringList MprisPlayer::supportedUriSchemes() {
    return {QStringLiteral("file")};
}

QStringList MprisPlayer::supportedMimeTypes() {
    // The types of the extensions the deck plays (see AudioFileExpansion::isSupported).
    return {QStringLiteral("audio/flac"), QStringLiteral("audio/mp4"),    QStringLiteral("audio/x-m4a"),
            QStringLiteral("audio/mpeg"), QStringLiteral("audio/wav"),    QStringLiteral("audio/x-wav"),
            QStringLiteral("audio/aiff"), QStringLiteral("audio/x-aiff"), QStringLiteral("audio/aac"),
            QStringLiteral("audio/x-caf")};
}

// Transport

void MprisPlayer::playPause() {
    transport_.playPause();
}

void MprisPlayer::play() {
    // The transport only has a toggle, so the state is checked first; otherwise Play on a playing
    // deck would pause it.
    if (!model_.isPlaying()) transport_.playPause();
}

void MprisPlayer::pause() {
    if (model_.isPlaying()) transport_.playPause();
}

void MprisPlayer::stop() {
    // A second Stop does nothing, so it does not move the position again.
    if (!model_.currentTrack() || stopped_) return;
    pause();
    model_.seek(0);
    stopped_ = true;
    // stopped_ is not part of the model, so no model signal reports this change; it has to be
    // announced here.
    announceChanges();
}

void MprisPlayer::next() {
    transport_.next();
}

void MprisPlayer::previous() {
    transport_.previous();
}

void MprisPlayer::seek(qlonglong offsetMicroseconds) {
    if (!canSeek()) return;
    const qlonglong length = microseconds(model_.durationSeconds());
    // Clamped first, so no offset a caller sends can overflow the sum.
    const qlonglong offset = std::clamp(offsetMicroseconds, -length, length + 1);
    // With a length of 200 s and the position at 150 s, an offset of +100 s gives 250 s and goes
    // to the next track, while -1000 s is clamped to -200 s, gives -50 s and ends at 0. The upper
    // clamp is length + 1 so that a large offset still passes the end from position 0. A target
    // equal to the length is still a seek.
    const qlonglong target = positionMicroseconds() + offset;
    if (target > length) {
        next();
        return;
    }
    model_.seek(double(std::max<qlonglong>(target, 0)) / 1e6);
}

void MprisPlayer::setPosition(const QDBusObjectPath& trackId, qlonglong positionMicroseconds) {
    const auto track = model_.currentTrack();
    // Comparing the id drops a request that was meant for a track the deck has since left.
    if (!track || !canSeek() || trackId.path() != trackPath(track->id).path()) return;
    // Positions outside the track are ignored, not clamped as in seek; 0 and the exact length are
    // both accepted.
    if (positionMicroseconds < 0 || positionMicroseconds > microseconds(model_.durationSeconds())) return;
    model_.seek(double(positionMicroseconds) / 1e6);
}

std::optional<QString> MprisPlayer::openUri(const QString& uri) {
    const std::optional<std::filesystem::path> file = localFile(uri);
    if (!file) return QStringLiteral("Only file:// addresses of local audio files can be opened.");
    if (!AudioFileExpansion::isSupported(*file)) return QStringLiteral("The deck does not play this kind of file.");
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error)) return QStringLiteral("There is no such audio file.");

    model_.addFiles({*file});
    const auto& queue = model_.queue();
    // The queue is searched to learn whether the file was taken. If the same path is queued more
    // than once, the first entry is used.
    const auto entry =
        std::find_if(queue.begin(), queue.end(), [&file](const QueuedTrack& track) { return track.url == *file; });
    if (entry == queue.end()) return QStringLiteral("The deck did not take the file.");
    // The id is copied so that the steps below do not depend on the iterator if the queue changes.
    const QUuid id = entry->id;
    // A deck that is not armed yet is armed by the transport, as a play request arms it.
    if (!model_.isLive()) transport_.playPause();
    // Arming may already have started this entry, in which case it is not started a second time.
    if (model_.isLive() && model_.currentTrackID() != id) model_.play(id);
    return std::nullopt;
}

void MprisPlayer::refuseCall(const QString& reason) {
    // A direct C++ call has no D-Bus message to answer.
    if (calledFromDBus()) sendErrorReply(QDBusError::NotSupported, reason);
}

// Properties

QString MprisPlayer::playbackStatus() const {
    if (!model_.currentTrack() || stopped_) return QStringLiteral("Stopped");
    return model_.isPlaying() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisPlayer::metadata() const {
    const auto track = model_.currentTrack();
    if (!track) return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
    const auto& info = model_.currentInfo();
    // The title from the file's info wins; when it is missing or empty, the file name without its
    // extension stands in.
    const std::string title = info && !info->title.empty() ? info->title : track->title();
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(trackPath(track->id))},
        {QStringLiteral("xesam:title"), QString::fromStdString(title)},
        {QStringLiteral("xesam:url"), QUrl::fromLocalFile(QString::fromStdString(track->url.string())).toString()},
    };
    // An unknown length is left out instead of being reported as 0.
    if (info && std::isfinite(info->durationSeconds) && info->durationSeconds > 0) {
        metadata.insert(QStringLiteral("mpris:length"), microseconds(info->durationSeconds));
    }
    return metadata;
}

qlonglong MprisPlayer::positionMicroseconds() const {
    return microseconds(model_.positionSeconds());
}

bool MprisPlayer::hasQueue() const {
    return !model_.queue().empty();
}

bool MprisPlayer::canGoNext() const {
    const auto& queue = model_.queue();
    if (queue.empty()) return false;
    const auto current = model_.currentTrack();
    // Next starts the queue, wraps round a repeated playlist, or shuffles to another track.
    if (!current || model_.repeatMode() == RepeatMode::all) return true;
    if (model_.shuffleEnabled()) return queue.size() > 1;
    // Entries are compared by id because the same file may be queued twice. In a queue of three
    // without shuffle or playlist repeat, the first two tracks give true and the third false.
    return current->id != queue.back().id;
}

bool MprisPlayer::canSeek() const {
    return model_.currentTrack().has_value() && microseconds(model_.durationSeconds()) > 0;
}

double MprisPlayer::volume() const {
    return model_.volume();
}

void MprisPlayer::setVolume(double volume) {
    // Checked first because std::max with NaN as its first argument returns NaN, which would reach
    // the model. Negative values become 0.
    if (!std::isfinite(volume)) return;
    model_.setVolume(std::max(volume, 0.0));
}

QString MprisPlayer::loopStatus() const {
    switch (model_.repeatMode()) {
        case RepeatMode::one:
            return QStringLiteral("Track");
        case RepeatMode::all:
            return QStringLiteral("Playlist");
        case RepeatMode::off:
            break;
    }
    return QStringLiteral("None");
}

void MprisPlayer::setLoopStatus(const QString& status) {
    static const QStringList statuses{QStringLiteral("None"), QStringLiteral("Track"), QStringLiteral("Playlist")};
    // An unknown name leaves the repeat mode as it was.
    if (!statuses.contains(status)) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("LoopStatus is None, Track or Playlist."));
        return;
    }
    // The deck steps through its repeat settings in a cycle of three; only where it stops is
    // announced, not the settings it passes on the way.
    holdingAnnouncements_ = true;
    // In the order off, one, all, going from Track to None takes two steps. The limit of three
    // ends the loop after one full round.
    for (int step = 0; step < 3 && loopStatus() != status; ++step) model_.cycleRepeatMode();
    holdingAnnouncements_ = false;
    // Signals raised during the hold were dropped without touching announced_, so this compares
    // with the state before the first step and sends at most the final value.
    announceChanges();
}

bool MprisPlayer::shuffle() const {
    return model_.shuffleEnabled();
}

void MprisPlayer::setShuffle(bool shuffle) {
    // The model only offers a toggle, so a request for the current state must not reach it.
    if (shuffle != model_.shuffleEnabled()) model_.toggleShuffle();
}

void MprisPlayer::setRate(double rate) {
    if (rate == 0) pause();
}

// The keys must match the property names of MprisPlayerAdaptor. Position is left out because it
// moves constantly during playback; jumps are reported through seeked instead.
QVariantMap MprisPlayer::changingProperties() const {
    const bool queued = hasQueue();
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("CanPlay"), queued},
        {QStringLiteral("CanPause"), queued},
        {QStringLiteral("CanGoNext"), canGoNext()},
        {QStringLiteral("CanGoPrevious"), queued},
        {QStringLiteral("CanSeek"), canSeek()},
        {QStringLiteral("Volume"), volume()},
        {QStringLiteral("LoopStatus"), loopStatus()},
        {QStringLiteral("Shuffle"), shuffle()},
    };
}

void MprisPlayer::announceChanges() {
    if (holdingAnnouncements_) return;
    const QVariantMap now = changingProperties();
    QVariantMap changed;
    for (auto property = now.begin(); property != now.end(); ++property) {
        if (announced_.value(property.key()) != property.value()) changed.insert(property.key(), property.value());
    }
    // Stored even without a bus, so the first signal after publish holds only what changed since
    // the last comparison.
    announced_ = now;
    if (changed.isEmpty() || !bus_) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(objectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The last argument lists properties sent without a value; it is empty because the new values
    // are included.
    signal << QString::fromLatin1(playerInterface) << changed << QStringList();
    bus_->send(signal);
}

void MprisPlayer::announceSeek() {
    emit seeked(positionMicroseconds());
}

void MprisPlayer::leaveStopped() {
    // Playing ends the stopped state, and so does losing the track, so the flag cannot carry over
    // to a later one. Changing track while paused keeps it.
    if (stopped_ && (model_.isPlaying() || !model_.currentTrack())) stopped_ = false;
}

}  // namespace sorvane
