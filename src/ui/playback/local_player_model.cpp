// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/local_player_model.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace sorvane {
namespace {

// Runs a playback queue over a replaceable engine and mirrors that engine's state for the view.
// play() is the centre: on success it sets the track, its info, the position and the playing flag,
// then looks up lyrics; skipping, track end and re-attachment can all lead into it. The
// change-only setters keep signals to real changes, and setIsPlaying also switches the position
// poll. Two counters, attachment_ and lyricsLoadToken_, turn away callbacks from a former engine
// or an outdated search. An index source is asked with a count of at least 1.
LocalPlayerModel::RandomIndex systemRandomIndex() {
    auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
    return
        [generator](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(*generator); };
}

}  // namespace

LocalPlayerModel::LocalPlayerModel(LyricsLookup lyricsLookup, RandomIndex randomIndex, QObject* parent)
    : QObject(parent),
      lyricsLookup_(std::move(lyricsLookup)),
      randomIndex_(randomIndex ? std::move(randomIndex) : systemRandomIndex()) {
    pollTimer_.setInterval(positionPollIntervalMs);
    pollTimer_.setTimerType(Qt::CoarseTimer);
    connect(&pollTimer_, &QTimer::timeout, this, &LocalPlayerModel::pollTick);
}

LocalPlayerModel::~LocalPlayerModel() {
    if (engine_) engine_->setTrackEndedHandler({});
}

int LocalPlayerModel::volumePercentFor(double volume) {
    if (!std::isfinite(volume)) return 0;
    // Rounds because products can fall just short: 0.29 * 100.0 is slightly below 29, and
    // truncating would give 28.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, maximumVolume) * 100.0));
}

std::optional<QueuedTrack> LocalPlayerModel::currentTrack() const {
    if (!currentTrackID_) return std::nullopt;
    const std::optional<std::size_t> index = indexOf(*currentTrackID_);
    if (!index) return std::nullopt;
    return queue_[*index];
}

std::optional<std::size_t> LocalPlayerModel::indexOf(const QUuid& id) const {
    const auto found = std::find_if(queue_.begin(), queue_.end(), [&id](const QueuedTrack& t) { return t.id == id; });
    if (found == queue_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - queue_.begin());
}

// Engine binding

void LocalPlayerModel::attach(std::shared_ptr<PlayerEngine> engine) {
    if (!engine) return;
    const bool wasLive = engine_ != nullptr;
    if (engine_) engine_->setTrackEndedHandler({});
    engine_ = std::move(engine);
    // Both attach and detach raise this number, so the handler below, which keeps its own copy,
    // can tell that its engine has since been replaced.
    const std::uint64_t attachment = ++attachment_;
    if (!wasLive) emit isLiveChanged();
    setLastError(std::nullopt);
    engine_->setVolume(volume_);
    engine_->setTrackEndedHandler([self = QPointer<LocalPlayerModel>(this), attachment] {
        if (self && self->engine_ && self->attachment_ == attachment) self->advanceAfterTrackEnd();
    });
    updatePolling();
    // Restores what detach() saved, in this order because play() resets the position to 0 and sets
    // the playing flag. A track paused at 95 s is played, moved to 95 and then paused again.
    if (resumeTrackID_ && indexOf(*resumeTrackID_)) {
        play(*resumeTrackID_);
        if (resumePosition_ > 0) seek(resumePosition_);
        if (!resumeWasPlaying_) pauseEngine();
    }
    // Cleared even when the saved track has left the queue, so a later attach does not return to
    // an old state.
    clearResumeSnapshot();
}

void LocalPlayerModel::detach() {
    // The snapshot comes first: setIsPlaying(false) below would otherwise make each saved state a
    // paused one.
    resumeTrackID_ = currentTrackID_;
    resumePosition_ = positionSeconds_;
    resumeWasPlaying_ = isPlaying_;
    pollTimer_.stop();
    if (engine_) engine_->setTrackEndedHandler({});
    const bool wasLive = engine_ != nullptr;
    engine_.reset();
    ++attachment_;
    if (wasLive) emit isLiveChanged();
    // With the engine already released, the final sync inside this call does nothing and the last
    // known position stays on show.
    setIsPlaying(false);
}

void LocalPlayerModel::clearResumeSnapshot() {
    resumeTrackID_.reset();
    resumePosition_ = 0;
    resumeWasPlaying_ = false;
}

// Queue

std::size_t LocalPlayerModel::addFiles(const std::vector<std::filesystem::path>& files) {
    // Paths are compared as written, so one file reached by two different paths counts as two.
    std::set<std::filesystem::path> queued;
    for (const QueuedTrack& track : queue_) queued.insert(track.url);
    std::size_t added = 0;
    for (const std::filesystem::path& file : files) {
        if (queued.count(file) != 0) continue;
        queue_.push_back({QUuid::createUuid(), file});
        ++added;
    }
    if (added > 0) emit queueChanged();
    // Starts the front of the queue, not the first file added, when nothing is current and an
    // engine is attached.
    if (!currentTrack() && !queue_.empty() && engine_) play(queue_.front().id);
    return added;
}

void LocalPlayerModel::removeTrack(const QUuid& id) {
    // The current track's state is cleared before the entry is erased, so listeners to
    // queueChanged find no current id without an entry. The position is zeroed after
    // setIsPlaying(false) because that call may copy the engine's position once more. Playback
    // does not move on to another track.
    if (currentTrackID_ == id) {
        if (engine_) engine_->pause();
        setIsPlaying(false);
        setCurrentTrackID(std::nullopt);
        setCurrentInfo(std::nullopt);
        setPositionSeconds(0);
        trackEnded_ = false;
        clearLyrics();
    }
    const auto removed = std::erase_if(queue_, [&id](const QueuedTrack& track) { return track.id == id; });
    if (removed > 0) emit queueChanged();
}

// Transport

void LocalPlayerModel::play(const QUuid& id) {
    if (!engine_) return;
    const std::optional<std::size_t> index = indexOf(id);
    if (!index) return;
    // A copy, since a slot reached by the signals below may change the queue and leave a reference
    // dangling.
    const QueuedTrack entry = queue_[*index];
    if (std::optional<std::string> error = engine_->play(entry.url)) {
        // A failed start leaves the current track, its info and its lyrics as they were.
        setLastError(entry.title() + ": " + *error);
        // The engine keeps its previous track, possibly still playing: pause it so the deck's
        // paused state is what the user hears.
        pauseEngine();
        return;
    }
    trackEnded_ = false;
    // Rises on each successful start, also when the same track starts again and
    // currentTrackIdChanged is therefore not emitted.
    ++playbackGeneration_;
    emit playbackGenerationChanged();
    setCurrentTrackID(entry.id);
    // Must come before loadLyrics(), which hands the duration in this info to the lookup.
    setCurrentInfo(engine_->currentTrack());
    setPositionSeconds(0);
    setIsPlaying(true);
    setLastError(std::nullopt);
    // Not forced: replaying the same file keeps lyrics that were already found.
    loadLyrics(entry.url, false);
    if (onPlaybackStarted) onPlaybackStarted();
}

void LocalPlayerModel::togglePlayPause() {
    if (!engine_) return;
    if (isPlaying_) {
        pauseEngine();
        return;
    }
    if (!currentTrack()) {
        if (!queue_.empty()) play(queue_.front().id);
        return;
    }
    // A track that has played out starts again from its beginning; resuming at its end would
    // leave the deck showing "playing" with nothing to play.
    if (trackEnded_) restartCurrentTrack();
    engine_->resume();
    setIsPlaying(true);
}

void LocalPlayerModel::pauseEngine() {
    // The engine pauses first, so the last position sync, made by setIsPlaying(false), reads where
    // it stopped.
    if (engine_) engine_->pause();
    setIsPlaying(false);
}

void LocalPlayerModel::playNext() {
    const std::optional<QueuedTrack> current = currentTrack();
    if (!current) {
        if (!queue_.empty()) play(queue_.front().id);
        return;
    }
    // currentTrack() has just found this id in the queue, so indexOf() has a value. Only
    // RepeatMode::all wraps here; under RepeatMode::one a manual skip still leaves the track.
    const std::size_t index = *indexOf(current->id);
    if (std::optional<QUuid> next = nextTrackID(current->id, index, repeatMode_ == RepeatMode::all)) play(*next);
}

void LocalPlayerModel::playPrevious() {
    if (!currentTrackID_) return;
    const std::optional<std::size_t> index = indexOf(*currentTrackID_);
    if (!index) return;
    // A position exactly at the threshold still goes back a track. The step follows queue order,
    // also while shuffle is on.
    if (positionSeconds_ > restartThresholdSeconds || *index == 0) {
        restartCurrentTrack();
        return;
    }
    play(queue_[*index - 1].id);
}

void LocalPlayerModel::restartCurrentTrack() {
    if (engine_) engine_->seek(0);
    trackEnded_ = false;
    setPositionSeconds(0);
    refreshLyricIndex();
}

std::optional<QUuid> LocalPlayerModel::nextTrackID(const QUuid& after, std::size_t currentIndex, bool wrap) const {
    if (queue_.empty()) return std::nullopt;
    // Shuffle draws from all entries but the current one and does not look at wrap, so with two or
    // more tracks it finds a next one even when repeat is off.
    if (shuffleEnabled_ && queue_.size() > 1) {
        std::vector<QUuid> candidates;
        for (const QueuedTrack& track : queue_) {
            if (track.id != after) candidates.push_back(track.id);
        }
        if (candidates.empty()) return std::nullopt;
        // Guards against a supplied index source that returns too much: with 3 candidates, a
        // result of 3 is cut to 2.
        return candidates[std::min(randomIndex_(candidates.size()), candidates.size() - 1)];
    }
    // With 3 tracks and the last one current, next is 3 and past the end: wrap gives the first
    // track, otherwise there is none.
    const std::size_t next = currentIndex + 1;
    if (next < queue_.size()) return queue_[next].id;
    if (wrap) return queue_.front().id;
    return std::nullopt;
}

void LocalPlayerModel::advanceAfterTrackEnd() {
    const std::optional<QueuedTrack> current = currentTrack();
    if (!current) return;
    // Set before any new start: play() clears it on success, and if it fails, the next press of
    // play restarts this track from its beginning.
    trackEnded_ = true;
    if (repeatMode_ == RepeatMode::one) {
        play(current->id);
        return;
    }
    const std::size_t index = *indexOf(current->id);
    if (std::optional<QUuid> next = nextTrackID(current->id, index, repeatMode_ == RepeatMode::all)) {
        play(*next);
        return;
    }
    setIsPlaying(false);
    // Written after setIsPlaying(false), whose sync may store the engine's own reading, so that a
    // finished track shows its full length.
    setPositionSeconds(durationSeconds());
    refreshLyricIndex();
}

void LocalPlayerModel::seek(double seconds) {
    if (!std::isfinite(seconds)) return;
    // Clamped in double, so no later integer conversion of the position can overflow.
    double target = std::max(seconds, 0.0);
    // A duration of 0 sets no upper limit. In a 180 s track seek(500) goes to 180 and seek(-5) to
    // 0.
    if (durationSeconds() > 0) target = std::min(target, durationSeconds());
    // Without an engine only the shown position moves, and the mark of a played-out track stays.
    if (engine_) {
        engine_->seek(target);
        trackEnded_ = false;
    }
    setPositionSeconds(target);
    refreshLyricIndex();
    emit seeked();
}

void LocalPlayerModel::cycleRepeatMode() {
    repeatMode_ = nextRepeatMode(repeatMode_);
    emit repeatModeChanged();
}

void LocalPlayerModel::toggleShuffle() {
    shuffleEnabled_ = !shuffleEnabled_;
    emit shuffleEnabledChanged();
}

void LocalPlayerModel::setVolume(double volume) {
    // Only NaN is refused, since it would pass through the clamp; an infinite volume ends at the
    // nearer limit.
    if (std::isnan(volume)) return;
    const double clamped = std::clamp(volume, 0.0, maximumVolume);
    if (clamped != volume_) {
        volume_ = clamped;
        emit volumeChanged();
    }
    if (engine_) engine_->setVolume(volume_);
}

// Position poll

void LocalPlayerModel::updatePolling() {
    if (isPlaying_ && engine_) {
        // Reads the position at once so the view need not wait for the first tick; the other
        // branch takes one last reading because no tick will follow.
        syncPositionFromEngine();
        pollTimer_.start();
    } else {
        pollTimer_.stop();
        syncPositionFromEngine();
    }
}

void LocalPlayerModel::syncPositionFromEngine() {
    if (!engine_) return;
    setPositionSeconds(engine_->positionSeconds());
    refreshLyricIndex();
}

void LocalPlayerModel::pollTick() {
    if (!engine_ || !isPlaying_) return;
    setPositionSeconds(engine_->positionSeconds());
    refreshLyricIndex();
}

// Lyrics

void LocalPlayerModel::loadLyrics(const std::filesystem::path& file, bool force) {
    // Only found lyrics are reused. A file whose last search found nothing, or is still running,
    // is searched again.
    if (!force && lyricsURL_ == file && lyricsStatus_ == LyricsStatus::found) {
        refreshLyricIndex();
        return;
    }
    lyricsURL_ = file;
    // Passing no script keeps the last one during the search, so lyricsScript_ changes only once a
    // result is in.
    setLyricsState({}, LyricsStatus::searching, std::nullopt);
    // Taken before the lookup, which might call back at once. A later search or clearLyrics()
    // raises the counter, and this search's result is then dropped.
    const std::uint64_t token = ++lyricsLoadToken_;
    const std::optional<double> duration =
        currentInfo_ ? std::optional<double>(currentInfo_->durationSeconds) : std::nullopt;
    if (!lyricsLookup_) {
        applyLyrics({});
        return;
    }
    lyricsLookup_(file, duration, [self = QPointer<LocalPlayerModel>(this), token](std::vector<LyricLine> lines) {
        if (!self || self->lyricsLoadToken_ != token) return;
        self->applyLyrics(std::move(lines));
    });
}

void LocalPlayerModel::applyLyrics(std::vector<LyricLine> lines) {
    // Script and status are both read before the lines are moved away.
    const LyricsScript script = dominantLyricsScript(lines);
    const LyricsStatus status = lines.empty() ? LyricsStatus::notFound : LyricsStatus::found;
    setLyricsState(std::move(lines), status, script);
    refreshLyricIndex();
}

void LocalPlayerModel::reloadLyricsAfterConsentChange() {
    // Forced, so that lyrics already found for this file are looked up anew as well.
    if (lyricsURL_) loadLyrics(*lyricsURL_, true);
}

void LocalPlayerModel::clearLyrics() {
    setLyricsState({}, LyricsStatus::idle, LyricsScript::latin);
    // Makes a search still running outdated, so its result cannot bring lyrics back after they
    // were cleared.
    ++lyricsLoadToken_;
    lyricsURL_.reset();
}

void LocalPlayerModel::setLyricsState(std::vector<LyricLine> lines, LyricsStatus status,
                                      std::optional<LyricsScript> script) {
    if (lines != lyrics_) {
        lyrics_ = std::move(lines);
        // Built from the stored lines, since the parameter has been moved from. The synced flag
        // below is derived from it and must follow.
        lyricTimeline_ = LyricTimeline(lyrics_);
        emit lyricsChanged();
    }
    if (lyricTimeline_.hasSyncedLines() != hasSyncedLyrics_) {
        hasSyncedLyrics_ = lyricTimeline_.hasSyncedLines();
        emit hasSyncedLyricsChanged();
    }
    // The old index would point into an empty list, so it goes before the status is announced.
    if (currentLyricIndex_ && lyrics_.empty()) {
        currentLyricIndex_.reset();
        emit currentLyricIndexChanged();
    }
    if (script && *script != lyricsScript_) {
        lyricsScript_ = *script;
        emit lyricsScriptChanged();
    }
    // Comes last, so a listener to lyricsStatusChanged already sees the matching lines and script.
    setLyricsStatus(status);
}

void LocalPlayerModel::setLyricsStatus(LyricsStatus status) {
    if (status == lyricsStatus_) return;
    lyricsStatus_ = status;
    emit lyricsStatusChanged();
}

void LocalPlayerModel::refreshLyricIndex() {
    const std::optional<std::int64_t> index = lyricTimeline_.indexAt(positionSeconds_, durationSeconds());
    // Polls that stay within one line end here, without a signal.
    if (index == currentLyricIndex_) return;
    currentLyricIndex_ = index;
    emit currentLyricIndexChanged();
}

// Change-only setters

void LocalPlayerModel::setIsPlaying(bool playing) {
    if (playing == isPlaying_) return;
    isPlaying_ = playing;
    emit isPlayingChanged();
    // Ties the poll timer to the flag: it runs only while playing with an engine. The engine must
    // therefore be set or released before this call.
    updatePolling();
}

void LocalPlayerModel::setPositionSeconds(double seconds) {
    // NaN is unequal to itself, so storing it would defeat the next check and emit a signal on
    // each repeat.
    if (!std::isfinite(seconds)) seconds = 0;
    if (seconds == positionSeconds_) return;
    positionSeconds_ = seconds;
    emit positionSecondsChanged();
}

void LocalPlayerModel::setCurrentTrackID(std::optional<QUuid> id) {
    if (id == currentTrackID_) return;
    currentTrackID_ = id;
    emit currentTrackIdChanged();
}

void LocalPlayerModel::setCurrentInfo(std::optional<TrackInfo> info) {
    if (info == currentInfo_) return;
    currentInfo_ = std::move(info);
    emit currentInfoChanged();
}

void LocalPlayerModel::setLastError(std::optional<std::string> error) {
    if (error == lastError_) return;
    lastError_ = std::move(error);
    emit lastErrorChanged();
}

// View values

QVariantList LocalPlayerModel::queueForView() const {
    QVariantList entries;
    for (const QueuedTrack& track : queue_) {
        // The same braceless form as currentTrackIdForView(), so the view can match an entry to
        // the current track by comparing strings.
        entries.append(QVariantMap{{"id", track.id.toString(QUuid::WithoutBraces)},
                                   {"title", QString::fromStdString(track.title())},
                                   {"path", QString::fromStdString(track.url.string())}});
    }
    return entries;
}

QString LocalPlayerModel::currentTrackIdForView() const {
    return currentTrackID_ ? currentTrackID_->toString(QUuid::WithoutBraces) : QString();
}

QString LocalPlayerModel::currentTitleForView() const {
    const std::optional<QueuedTrack> track = currentTrack();
    return track ? QString::fromStdString(track->title()) : QString();
}

QString LocalPlayerModel::lastErrorForView() const {
    return lastError_ ? QString::fromStdString(*lastError_) : QString();
}

QVariantMap LocalPlayerModel::currentInfoForView() const {
    if (!currentInfo_) return {};
    const TrackInfo& info = *currentInfo_;
    // A missing value becomes an invalid QVariant, which QML sees as undefined and can tell from
    // 0.
    auto optionalInt = [](const std::optional<int>& value) { return value ? QVariant(*value) : QVariant(); };
    return {{"title", QString::fromStdString(info.title)},
            {"durationSeconds", info.durationSeconds},
            {"sampleRate", info.sampleRate},
            {"channelCount", info.channelCount},
            {"bitDepth", optionalInt(info.bitDepth)},
            {"codecLabel", QString::fromStdString(info.codecLabel)},
            {"averageBitrateKbps", optionalInt(info.averageBitrateKbps)}};
}

QString LocalPlayerModel::repeatHelpLabelForView() const {
    const std::string_view label = repeatModeHelpLabel(repeatMode_);
    // translate() needs a terminated string, which a string_view does not promise, hence the copy.
    return QCoreApplication::translate("LocalPlayerModel", std::string(label).c_str());
}

QString LocalPlayerModel::repeatSystemImageForView() const {
    return QString::fromLatin1(repeatModeSystemImage(repeatMode_).data());
}

QVariantList LocalPlayerModel::lyricsForView() const {
    QVariantList lines;
    for (const LyricLine& line : lyrics_) {
        // A line without a time keeps its "time" key but with an invalid value, so the view can
        // tell it from a line at 0 seconds.
        lines.append(QVariantMap{{"id", static_cast<qlonglong>(line.id)},
                                 {"time", line.time ? QVariant(*line.time) : QVariant()},
                                 {"text", QString::fromStdString(line.text)}});
    }
    return lines;
}

}  // namespace sorvane
