// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player deck's state and transport: the play queue, the current track, play/pause, repeat and
// shuffle, the deck volume, the polled play position, the resume snapshot across route restarts,
// and the lyrics of the current track. Drives one attached PlayerEngine; main thread only.
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/track_info.h"
#include "core/lyrics/lyric_line.h"
#include "core/lyrics/lyric_timeline.h"
#include "core/lyrics/lyrics_script.h"
#include "ui/playback/lyrics_status.h"
#include "ui/playback/player_engine.h"
#include "ui/playback/queued_track.h"
#include "ui/playback/repeat_mode.h"

namespace sorvane {

class LocalPlayerModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the route store")
    Q_PROPERTY(QVariantList queue READ queueForView NOTIFY queueChanged)
    Q_PROPERTY(QString currentTrackId READ currentTrackIdForView NOTIFY currentTrackIdChanged)
    Q_PROPERTY(QString currentTitle READ currentTitleForView NOTIFY currentTrackIdChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double positionSeconds READ positionSeconds NOTIFY positionSecondsChanged)
    Q_PROPERTY(double durationSeconds READ durationSeconds NOTIFY currentInfoChanged)
    Q_PROPERTY(QVariantMap currentInfo READ currentInfoForView NOTIFY currentInfoChanged)
    Q_PROPERTY(QString lastError READ lastErrorForView NOTIFY lastErrorChanged)
    Q_PROPERTY(int repeatMode READ repeatModeForView NOTIFY repeatModeChanged)
    Q_PROPERTY(QString repeatHelpLabel READ repeatHelpLabelForView NOTIFY repeatModeChanged)
    Q_PROPERTY(QString repeatSystemImage READ repeatSystemImageForView NOTIFY repeatModeChanged)
    Q_PROPERTY(bool shuffleEnabled READ shuffleEnabled NOTIFY shuffleEnabledChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(int volumePercent READ volumePercent NOTIFY volumeChanged)
    Q_PROPERTY(QVariantList lyrics READ lyricsForView NOTIFY lyricsChanged)
    Q_PROPERTY(int lyricsStatus READ lyricsStatusForView NOTIFY lyricsStatusChanged)
    Q_PROPERTY(int lyricsScript READ lyricsScriptForView NOTIFY lyricsScriptChanged)
    Q_PROPERTY(bool hasSyncedLyrics READ hasSyncedLyrics NOTIFY hasSyncedLyricsChanged)
    Q_PROPERTY(int currentLyricIndex READ currentLyricIndexForView NOTIFY currentLyricIndexChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY isLiveChanged)
    Q_PROPERTY(int playbackGeneration READ playbackGeneration NOTIFY playbackGenerationChanged)

public:
    // Looks up the lyrics of a file with an optional length in seconds; calls `done` once, on the
    // main thread, with the lines (empty when none were found).
    using LyricsLookup = std::function<void(const std::filesystem::path& file, std::optional<double> duration,
                                            std::function<void(std::vector<LyricLine>)> done)>;
    // A uniformly random index below `count` (count >= 1).
    using RandomIndex = std::function<std::size_t(std::size_t count)>;

    static constexpr double maximumVolume = 1.5;
    static constexpr int positionPollIntervalMs = 300;
    // Previous within this many seconds of a track's start goes to the previous entry.
    static constexpr double restartThresholdSeconds = 3.0;

    explicit LocalPlayerModel(LyricsLookup lyricsLookup, RandomIndex randomIndex = {}, QObject* parent = nullptr);
    ~LocalPlayerModel() override;

    // Route store.
    void attach(std::shared_ptr<PlayerEngine> engine);
    void detach();
    std::function<void()> onPlaybackStarted;

    // Deck and shortcuts.
    // Queues the files it does not hold yet; returns how many it queued.
    std::size_t addFiles(const std::vector<std::filesystem::path>& files);
    void removeTrack(const QUuid& id);
    void play(const QUuid& id);
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void playPrevious();
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void cycleRepeatMode();
    Q_INVOKABLE void toggleShuffle();
    Q_INVOKABLE void setVolume(double volume);
    // Looks the current lyrics file up again, also when its lyrics were found; after the user
    // allowed online lyrics.
    Q_INVOKABLE void reloadLyricsAfterConsentChange();
    Q_INVOKABLE void removeTrack(const QString& id) { removeTrack(QUuid::fromString(id)); }
    Q_INVOKABLE void play(const QString& id) { play(QUuid::fromString(id)); }

    // The volume as the deck shows it: the linear gain in percent, rounded (unity 100, maximum 150).
    static int volumePercentFor(double volume);

    const std::vector<QueuedTrack>& queue() const { return queue_; }
    const std::optional<QUuid>& currentTrackID() const { return currentTrackID_; }
    std::optional<QueuedTrack> currentTrack() const;
    bool isPlaying() const { return isPlaying_; }
    double positionSeconds() const { return positionSeconds_; }
    const std::optional<TrackInfo>& currentInfo() const { return currentInfo_; }
    double durationSeconds() const { return currentInfo_ ? currentInfo_->durationSeconds : 0; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    RepeatMode repeatMode() const { return repeatMode_; }
    bool shuffleEnabled() const { return shuffleEnabled_; }
    double volume() const { return volume_; }
    int volumePercent() const { return volumePercentFor(volume_); }
    const std::vector<LyricLine>& lyrics() const { return lyrics_; }
    LyricsStatus lyricsStatus() const { return lyricsStatus_; }
    LyricsScript lyricsScript() const { return lyricsScript_; }
    bool hasSyncedLyrics() const { return hasSyncedLyrics_; }
    std::optional<std::int64_t> currentLyricIndex() const { return currentLyricIndex_; }
    bool isLive() const { return engine_ != nullptr; }
    bool isPositionPollActive() const { return pollTimer_.isActive(); }
    int playbackGeneration() const { return playbackGeneration_; }

signals:
    void queueChanged();
    void currentTrackIdChanged();
    void isPlayingChanged();
    void positionSecondsChanged();
    // The position jumped at a request (a seek), not by playing on.
    void seeked();
    void currentInfoChanged();
    void lastErrorChanged();
    void repeatModeChanged();
    void shuffleEnabledChanged();
    void volumeChanged();
    void lyricsChanged();
    void lyricsStatusChanged();
    void lyricsScriptChanged();
    void hasSyncedLyricsChanged();
    void currentLyricIndexChanged();
    void isLiveChanged();
    void playbackGenerationChanged();

private:
    std::optional<std::size_t> indexOf(const QUuid& id) const;
    std::optional<QUuid> nextTrackID(const QUuid& after, std::size_t currentIndex, bool wrap) const;
    void advanceAfterTrackEnd();
    void restartCurrentTrack();
    void pauseEngine();

    void updatePolling();
    void syncPositionFromEngine();
    void pollTick();
    void clearResumeSnapshot();

    void loadLyrics(const std::filesystem::path& file, bool force);
    void applyLyrics(std::vector<LyricLine> lines);
    void clearLyrics();
    void refreshLyricIndex();

    void setIsPlaying(bool playing);
    void setPositionSeconds(double seconds);
    void setCurrentTrackID(std::optional<QUuid> id);
    void setCurrentInfo(std::optional<TrackInfo> info);
    void setLastError(std::optional<std::string> error);
    void setLyricsState(std::vector<LyricLine> lines, LyricsStatus status, std::optional<LyricsScript> script);
    void setLyricsStatus(LyricsStatus status);

    QVariantList queueForView() const;
    QString currentTrackIdForView() const;
    QString currentTitleForView() const;
    QString lastErrorForView() const;
    QVariantMap currentInfoForView() const;
    QString repeatHelpLabelForView() const;
    QString repeatSystemImageForView() const;
    int repeatModeForView() const { return static_cast<int>(repeatMode_); }
    QVariantList lyricsForView() const;
    int lyricsStatusForView() const { return static_cast<int>(lyricsStatus_); }
    int lyricsScriptForView() const { return static_cast<int>(lyricsScript_); }
    int currentLyricIndexForView() const { return currentLyricIndex_ ? static_cast<int>(*currentLyricIndex_) : -1; }

    LyricsLookup lyricsLookup_;
    RandomIndex randomIndex_;

    std::vector<QueuedTrack> queue_;
    std::optional<QUuid> currentTrackID_;
    bool isPlaying_ = false;
    double positionSeconds_ = 0;
    std::optional<TrackInfo> currentInfo_;
    std::optional<std::string> lastError_;
    RepeatMode repeatMode_ = RepeatMode::off;
    bool shuffleEnabled_ = false;
    double volume_ = 1.0;
    // The current track played out and the engine sits at its end.
    bool trackEnded_ = false;

    std::vector<LyricLine> lyrics_;
    LyricTimeline lyricTimeline_;
    LyricsStatus lyricsStatus_ = LyricsStatus::idle;
    LyricsScript lyricsScript_ = LyricsScript::latin;
    bool hasSyncedLyrics_ = false;
    std::optional<std::int64_t> currentLyricIndex_;
    std::uint64_t lyricsLoadToken_ = 0;
    std::optional<std::filesystem::path> lyricsURL_;

    std::shared_ptr<PlayerEngine> engine_;
    // Raised by every attach and detach; an end-of-track notice from an earlier attachment is ignored.
    std::uint64_t attachment_ = 0;
    QTimer pollTimer_;
    std::optional<QUuid> resumeTrackID_;
    double resumePosition_ = 0;
    bool resumeWasPlaying_ = false;
    int playbackGeneration_ = 0;
};

}  // namespace sorvane
