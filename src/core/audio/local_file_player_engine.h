// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays local audio files through a route's chain and output device: decodes on its serial feeder
// queue, keeps the ring ahead of the output renderer, and publishes track, playing state and position.
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/audio_output_renderer.h"
#include "core/audio/described_error.h"
#include "core/audio/player_block_processor.h"
#include "core/audio/route_audio_format.h"
#include "core/audio/track_info.h"
#include "core/support/executors.h"
#include "platform/audio_hardware.h"

namespace sorvane {

class AnalysisTap;
class AudioFileReader;
class AudioRingBuffer;
class RouteDSPChain;
namespace support {
class SerialQueue;
}

class LocalFilePlayerEngine {
public:
    using TrackInfo = sorvane::TrackInfo;

    // Its description: "fileOpenFailed(<message>)" or "render(<renderer error>)".
    class PlayError final : public DescribedError {
    public:
        enum class Case {
            fileOpenFailed,
            render
        };
        static PlayError fileOpenFailed(std::string message);
        static PlayError render(AudioOutputRenderer::StartError error);

        Case kind() const { return kind_; }
        // The file-open message, or the renderer error's description.
        const std::string& message() const { return message_; }

    private:
        PlayError(Case kind, std::string message, std::string description);
        Case kind_;
        std::string message_;
    };

    static constexpr std::int64_t kChunkFrames = PlayerBlockProcessor::kMaxBlockFrames;
    // Frames the feeder aims to keep queued; sets the timer interval.
    static constexpr double kTargetQueuedFrames = 12288;
    static constexpr std::uint32_t kPreferredIOBufferFrames = 2048;

    // `onMain` posts the end-of-track handler to the main thread.
    LocalFilePlayerEngine(AudioHardware& hardware, RouteAudioFormat routeFormat,
                          std::shared_ptr<RouteDSPChain> dspChain, std::int64_t bufferFrameCapacity,
                          support::MainExecutor onMain);
    // Stops as stop() does. Never call from the feeder queue.
    ~LocalFilePlayerEngine();
    LocalFilePlayerEngine(const LocalFilePlayerEngine&) = delete;
    LocalFilePlayerEngine& operator=(const LocalFilePlayerEngine&) = delete;

    // Control, each run synchronously on the feeder queue; never call them from it.
    void start();  // throws PlayError
    // Throws PlayError. A file that cannot be opened keeps the previous track playing; a rate the
    // output refuses is a render error, after which the previous rate plays on or, when the
    // output refuses that too, nothing plays.
    void play(const std::filesystem::path& url);
    void pause();
    void resume();
    // Moves to a time in seconds (below 0 or -inf: the start; past the end or +inf: the end); NaN is ignored.
    void seek(double seconds);
    // Sets the volume target, clamped to 0 ... 1.5 (NaN counts as 0).
    void setVolume(double volume);
    void stop();
    float volumeTarget() const;

    // Published state; any thread.
    std::optional<TrackInfo> currentTrack() const;
    bool isPlaying() const;
    double positionSeconds() const;

    // Set before playback starts; read on the feeder queue.
    std::function<void()> onTrackEnded;
    std::shared_ptr<AnalysisTap> analysisTap;

    const RouteAudioFormat& routeFormat() const { return routeFormat_; }
    const std::shared_ptr<RouteDSPChain>& dspChain() const { return dspChain_; }

    // The feeder's tick interval for a loaded file's rate (none: no file): half the time the target
    // queue lasts, less 10 ms, within 10 ... 50 ms.
    static std::chrono::milliseconds feederInterval(std::optional<double> fileSampleRate);

private:
    void startRendererLocked(double sampleRate);
    // After a refused rate: back to `previousRate` (restarting the renderer when it ran), or stopped.
    void restoreRendererLocked(bool wasRunning, double previousRate);
    void loadLocked(const std::filesystem::path& url);
    void startFeederTimerLocked();
    void cancelFeederTimerLocked();
    void feedLocked();
    void finishTrackLocked();
    void discardQueuedFramesLocked();
    void updateSharedPositionLocked();
    void setShared(bool playing, std::optional<double> position);
    void stopLocked();
    template <typename Work>
    auto onFeeder(Work work);

    const RouteAudioFormat routeFormat_;
    const std::shared_ptr<RouteDSPChain> dspChain_;
    const std::int64_t outChannels_;
    const std::shared_ptr<AudioRingBuffer> ringBuffer_;
    AudioOutputRenderer renderer_;
    support::MainExecutor onMain_;
    PlayerBlockProcessor processor_;

    // Feeder-queue state.
    std::optional<std::uint64_t> feederTimer_;
    std::unique_ptr<AudioFileReader> file_;
    std::vector<float> readBuffer_;
    bool trackEndedNotified_ = false;
    bool rendererRunning_ = false;
    double rendererSampleRate_ = 48000;

    // Published state.
    mutable std::mutex stateMutex_;
    std::optional<TrackInfo> currentTrack_;
    bool isPlaying_ = false;
    double positionSeconds_ = 0;

    // Last: destroyed (and joined) first, so no task outlives the fields it uses.
    std::unique_ptr<support::SerialQueue> feederQueue_;
};

}  // namespace sorvane
