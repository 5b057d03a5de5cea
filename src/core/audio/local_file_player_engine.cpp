// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/local_file_player_engine.h"

#include <algorithm>
#include <cmath>

#include "core/audio/analysis_tap.h"
#include "core/audio/audio_file_reader.h"
#include "core/audio/audio_ring_buffer.h"
#include "core/dsp/denormal_guard.h"
#include "core/dsp/route_dsp_chain.h"
#include "core/support/serial_queue.h"

namespace sorvane {

// --- PlayError -------------------------------------------------------------------------------

LocalFilePlayerEngine::PlayError::PlayError(Case kind, std::string message, std::string description)
    : DescribedError(std::move(description)), kind_(kind), message_(std::move(message)) {}

LocalFilePlayerEngine::PlayError LocalFilePlayerEngine::PlayError::fileOpenFailed(std::string message) {
    // Built before the message is moved into the error, which would leave nothing to quote.
    std::string description = "fileOpenFailed(" + message + ")";
    return PlayError(Case::fileOpenFailed, std::move(message), std::move(description));
}

LocalFilePlayerEngine::PlayError LocalFilePlayerEngine::PlayError::render(AudioOutputRenderer::StartError error) {
    return PlayError(Case::render, error.description(), "render(" + error.description() + ")");
}

// --- Engine ----------------------------------------------------------------------------------

LocalFilePlayerEngine::LocalFilePlayerEngine(AudioHardware& hardware, RouteAudioFormat routeFormat,
                                             std::shared_ptr<RouteDSPChain> dspChain, std::int64_t bufferFrameCapacity,
                                             support::MainExecutor onMain)
    : routeFormat_(std::move(routeFormat)),
      dspChain_(std::move(dspChain)),
      outChannels_(std::max<std::int64_t>(routeFormat_.channelCount, 1)),
      ringBuffer_(std::make_shared<AudioRingBuffer>(outChannels_, std::max<std::int64_t>(bufferFrameCapacity, 1))),
      renderer_(hardware, routeFormat_.outputDeviceID, dspChain_, ringBuffer_, RouteDSPStage::capture),
      onMain_(std::move(onMain)),
      processor_(outChannels_, *dspChain_, *ringBuffer_),
      feederQueue_(std::make_unique<support::SerialQueue>("zephra.player.feeder")) {
    renderer_.preferredIOBufferFrames = kPreferredIOBufferFrames;
}

LocalFilePlayerEngine::~LocalFilePlayerEngine() {
    // Stopping needs a queue that still runs tasks, so it comes before the shutdown. It also ends
    // the renderer while the ring and the chain still exist.
    feederQueue_->sync([this] { stopLocked(); });
    feederQueue_->shutdown();
}

// Runs work on the feeder queue and waits for its result. Control calls and timer ticks thus take
// turns, which is why the feeder-queue fields need no mutex. The "Locked" suffix means "on this
// queue", not "with stateMutex_ held".
template <typename Work>
auto LocalFilePlayerEngine::onFeeder(Work work) {
    return feederQueue_->sync(std::move(work));
}

// At 192000 Hz the target queue lasts 64 ms, so the interval is 32 - 10 = 22 ms. At 48000 Hz it
// lasts 256 ms, and the resulting 118 ms is cut to 50. Rates below 8000 count as 8000.
std::chrono::milliseconds LocalFilePlayerEngine::feederInterval(std::optional<double> fileSampleRate) {
    const double rate = fileSampleRate ? std::max(*fileSampleRate, 8000.0) : 48000.0;
    const double ms = 0.5 * (kTargetQueuedFrames / rate * 1000.0) - 10.0;
    // The negated comparison also sends a NaN, from a NaN rate, to 50 ms.
    const double interval = (!(ms < 50.0)) ? 50.0 : std::max(ms, 10.0);
    return std::chrono::milliseconds(static_cast<std::int64_t>(interval));
}

// Needs no file: the renderer starts at the last rate that worked, 48000 at first, and the timer's
// ticks do nothing until a track is playing.
void LocalFilePlayerEngine::start() {
    // Errors come back as values and are thrown here: an exception handed across threads by the
    // queue would be freed by whichever thread lets go of it last.
    const auto error = onFeeder([this]() -> std::optional<PlayError> {
        try {
            startRendererLocked(rendererSampleRate_);
        } catch (const AudioOutputRenderer::StartError& error) {
            return PlayError::render(error);
        } catch (const std::exception& error) {
            return PlayError::fileOpenFailed(error.what());
        }
        startFeederTimerLocked();
        return std::nullopt;
    });
    if (error) throw *error;
}

void LocalFilePlayerEngine::play(const std::filesystem::path& url) {
    const auto error = onFeeder([this, url]() -> std::optional<PlayError> {
        try {
            loadLocked(url);
        } catch (const PlayError& error) {
            return error;
        } catch (const AudioOutputRenderer::StartError& error) {
            return PlayError::render(error);
        } catch (const std::exception& error) {
            return PlayError::fileOpenFailed(error.what());
        }
        setShared(true, 0.0);
        startFeederTimerLocked();
        return std::nullopt;
    });
    if (error) throw *error;
}

// Only feeding stops. The renderer, the file and its read position are left alone, so resume
// carries on from the next undecoded frame.
void LocalFilePlayerEngine::pause() {
    onFeeder([this] {
        setShared(false, std::nullopt);
        cancelFeederTimerLocked();
    });
}

// After a track has ended, the next tick finds no frames left and ends it again, but without a
// second notification unless a seek came in between.
void LocalFilePlayerEngine::resume() {
    onFeeder([this] {
        if (!file_) return;
        setShared(true, std::nullopt);
        startFeederTimerLocked();
    });
}

void LocalFilePlayerEngine::seek(double seconds) {
    if (std::isnan(seconds)) return;
    onFeeder([this, seconds] {
        if (!file_) return;
        const std::int64_t length = file_->lengthFrames();
        // For example, 2.5 s at 44100 Hz is frame 110250. An infinite time fails the comparison
        // below and lands on the file's length.
        const double frame = std::max(seconds, 0.0) * file_->sampleRate();
        // Worked out in double and clamped before it becomes an integer frame.
        const std::int64_t target = frame < static_cast<double>(length) ? static_cast<std::int64_t>(frame) : length;
        file_->setFramePosition(target);
        // Lets the track report its end again when playback reaches it after the seek.
        trackEndedNotified_ = false;
        // Comes before the position update: frames under a pending discard no longer count as
        // readable, so the published position is the target itself and not the target less the old
        // queue.
        discardQueuedFramesLocked();
        updateSharedPositionLocked();
    });
}

void LocalFilePlayerEngine::setVolume(double volume) {
    const double clamped = std::isnan(volume) || volume < 0 ? 0.0 : std::min(volume, 1.5);
    onFeeder([this, clamped] { processor_.setVolumeTarget(static_cast<float>(clamped)); });
}

// Goes to the queue directly because onFeeder is not const.
float LocalFilePlayerEngine::volumeTarget() const {
    return feederQueue_->sync([this] { return processor_.volumeTarget(); });
}

void LocalFilePlayerEngine::stop() {
    onFeeder([this] { stopLocked(); });
}

std::optional<TrackInfo> LocalFilePlayerEngine::currentTrack() const {
    std::lock_guard lock(stateMutex_);
    return currentTrack_;
}

bool LocalFilePlayerEngine::isPlaying() const {
    std::lock_guard lock(stateMutex_);
    return isPlaying_;
}

double LocalFilePlayerEngine::positionSeconds() const {
    std::lock_guard lock(stateMutex_);
    return positionSeconds_;
}

// --- On the feeder queue ------------------------------------------------------------------

void LocalFilePlayerEngine::stopLocked() {
    cancelFeederTimerLocked();
    if (rendererRunning_) {
        renderer_.stop();
        rendererRunning_ = false;
    }
    file_.reset();
    ringBuffer_->reset();
    setShared(false, std::nullopt);
}

// The chain is rebuilt only while the renderer is stopped. The new rate and the running flag are
// stored after start returns, so a refused rate leaves the old rate on record and the flag false.
// The same rate on a running renderer changes nothing.
void LocalFilePlayerEngine::startRendererLocked(double sampleRate) {
    if (rendererRunning_) {
        if (sampleRate == rendererSampleRate_) return;
        renderer_.stop();
        rendererRunning_ = false;
    }
    dspChain_->rebuild(sampleRate);
    renderer_.start(sampleRate);
    rendererSampleRate_ = sampleRate;
    rendererRunning_ = true;
    processor_.setSampleRate(sampleRate);
}

// Opens the file and allocates its buffer before touching the engine's state, so a failure in
// either leaves the previous track playing.
void LocalFilePlayerEngine::loadLocked(const std::filesystem::path& url) {
    const std::string name = url.filename().string();
    std::unique_ptr<AudioFileReader> reader;
    try {
        reader = AudioFileReader::open(url);
    } catch (const std::exception& error) {
        throw PlayError::fileOpenFailed(name + ": " + error.what());
    }
    std::vector<float> readBuffer;
    try {
        readBuffer.resize(static_cast<std::size_t>(kChunkFrames * reader->channelCount()));
    } catch (const std::bad_alloc&) {
        throw PlayError::fileOpenFailed(name + ": buffer allocation failed");
    }

    // Restarts the renderer only when the rate changes; a failure drops the new file.
    const bool wasRunning = rendererRunning_;
    const double previousRate = rendererSampleRate_;
    try {
        startRendererLocked(reader->sampleRate());
    } catch (const AudioOutputRenderer::StartError&) {
        restoreRendererLocked(wasRunning, previousRate);
        throw;
    }

    // The new track replaces the old one only once the renderer runs at its rate.
    readBuffer_ = std::move(readBuffer);
    processor_.prepare(reader->channelCount());
    trackEndedNotified_ = false;
    file_ = std::move(reader);
    discardQueuedFramesLocked();
    std::lock_guard lock(stateMutex_);
    currentTrack_ = TrackInfo::describe(*file_, url);
    positionSeconds_ = 0;
}

void LocalFilePlayerEngine::restoreRendererLocked(bool wasRunning, double previousRate) {
    // The chain was rebuilt for the refused rate; it goes back to the rate the engine keeps.
    if (!wasRunning) {
        dspChain_->rebuild(previousRate);
        return;
    }
    // The running flag is false by now, so this makes a full restart with a chain rebuild and does
    // not return early.
    try {
        startRendererLocked(previousRate);
    } catch (const std::exception&) {
        // Nothing can play the previous track either: the engine stops rather than feed a ring
        // that no renderer reads.
        cancelFeederTimerLocked();
        file_.reset();
        ringBuffer_->reset();
        setShared(false, std::nullopt);
    }
}

void LocalFilePlayerEngine::discardQueuedFramesLocked() {
    // A running renderer drops the queued frames at its next cycle; a stopped one reads nothing,
    // so the ring can be emptied at once.
    if (rendererRunning_) {
        ringBuffer_->discardQueuedFrames();
    } else {
        ringBuffer_->reset();
    }
}

// Keeps a timer that already exists, so repeated calls never leave two of them feeding.
void LocalFilePlayerEngine::startFeederTimerLocked() {
    if (feederTimer_) return;
    const auto interval = feederInterval(file_ ? std::optional(file_->sampleRate()) : std::nullopt);
    feederTimer_ = feederQueue_->every(
        interval, [this] { feedLocked(); }, std::chrono::milliseconds(0));
}

void LocalFilePlayerEngine::cancelFeederTimerLocked() {
    if (!feederTimer_) return;
    feederQueue_->cancel(*feederTimer_);
    feederTimer_.reset();
}

// Each tick tops up the ring in blocks of kChunkFrames until less than one block of room is left.
// As the ring keeps one frame free, its capacity must be at least kChunkFrames + 1 for anything to
// be fed.
void LocalFilePlayerEngine::feedLocked() {
    DenormalGuard::enableFlushToZero();
    if (!isPlaying_ || !file_) return;  // isPlaying_ is written only on this queue
    AnalysisTap* tap = analysisTap.get();
    // Room is checked before the file is read, because a full ring drops what does not fit while
    // the file has already moved on.
    while (ringBuffer_->availableFramesToWrite() >= kChunkFrames) {
        if (file_->lengthFrames() - file_->framePosition() < 1) {
            finishTrackLocked();
            return;
        }
        const std::int64_t frames = file_->read(readBuffer_.data(), kChunkFrames);
        if (frames <= 0) {  // a read error or an empty read ends the track
            finishTrackLocked();
            return;
        }
        // Passes the count actually read: after a short read the rest of the buffer still holds
        // older samples.
        processor_.process({readBuffer_.data(), frames, file_->channelCount()}, tap);
    }
    updateSharedPositionLocked();
}

// Runs when decoding reaches the end, while the ring may still hold frames to be heard. The
// position subtracts those, so it can stay a little short of the track's length.
void LocalFilePlayerEngine::finishTrackLocked() {
    setShared(false, std::nullopt);
    updateSharedPositionLocked();
    if (trackEndedNotified_) return;
    // Stays set until a seek or a newly loaded file clears it, which limits the handler to one
    // call per run to the end.
    trackEndedNotified_ = true;
    if (onTrackEnded && onMain_) onMain_(onTrackEnded);
}

void LocalFilePlayerEngine::updateSharedPositionLocked() {
    if (!file_ || !(file_->sampleRate() > 0)) return;
    // Decoded frames less those still queued: with the file at frame 48000 and 9600 queued at
    // 48000 Hz, the position is 38400 / 48000 = 0.8 s.
    const double frames =
        static_cast<double>(file_->framePosition()) - static_cast<double>(ringBuffer_->availableFramesToRead());
    std::lock_guard lock(stateMutex_);
    positionSeconds_ = std::max(frames, 0.0) / file_->sampleRate();
}

// Without a position the published one is kept. It locks stateMutex_ itself, so a caller that
// already holds that mutex would deadlock.
void LocalFilePlayerEngine::setShared(bool playing, std::optional<double> position) {
    std::lock_guard lock(stateMutex_);
    isPlaying_ = playing;
    if (position) positionSeconds_ = *position;
}

}  // namespace sorvane
