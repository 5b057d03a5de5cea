// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/local_file_player_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>

#include "audio_file_reader_fixtures.h"
#include "core/audio/analysis_tap.h"
#include "core/dsp/route_dsp_chain.h"
#include "core/recommendation/band_prominence_analyzer.h"
#include "support/simulated_audio_hardware.h"

namespace sorvane {
namespace {

using PlayError = LocalFilePlayerEngine::PlayError;
using Call = SimulatedAudioHardware::Call;

// Faster files drain the queue sooner and so need shorter ticks: 50 ms at 96000 Hz is 4800 frames,
// and 22 ms at 192000 Hz is 4224. The interval does not grow past 50 ms, even at 1000 Hz, and an
// unknown rate gets the same 50 ms.
TEST(LocalFilePlayerEngine, FeederIntervalFollowsTheFileRate) {
    const std::pair<std::optional<double>, int> cases[] = {{std::nullopt, 50}, {48000, 50},  {44100, 50},
                                                           {96000, 50},        {176400, 24}, {192000, 22},
                                                           {352800, 10},       {384000, 10}, {1000, 50}};
    for (const auto& [rate, ms] : cases) {
        SCOPED_TRACE(rate.value_or(0));
        EXPECT_EQ(LocalFilePlayerEngine::feederInterval(rate).count(), ms);
    }
}

class LocalFilePlayerEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing::makeTestDirectory("player-engine");
        device_ = hardware_.addDevice({"speakers", "Speakers", {2}});
        // The tests follow the feeder through this tap's frame counter, so it is switched on
        // before an engine gets it.
        tap_->setEnabled(true);
    }
    void TearDown() override {
        // The engine goes first, while the files it may be reading still exist. Its main-thread
        // callback also uses mainMutex_ and mainTasks_, which are declared after engine_ and would
        // otherwise be destroyed before it.
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Stores the new engine in engine_ and returns a reference that is valid until the next
    // makeEngine() or engine_.reset(). The device must already have the given number of channels.
    LocalFilePlayerEngine& makeEngine(std::int64_t channels = 2) {
        auto chain = std::make_shared<RouteDSPChain>(channels, 48000);
        const RouteAudioFormat format{device_, "speakers", 0, channels, "Stereo", RouteCaptureMode::multichannelStream};
        engine_ = std::make_unique<LocalFilePlayerEngine>(hardware_, format, chain, 16384,
                                                          [this](std::function<void()> task) {
                                                              std::lock_guard lock(mainMutex_);
                                                              mainTasks_.push_back(std::move(task));
                                                          });
        engine_->analysisTap = tap_;
        engine_->onTrackEnded = [this] { ++tracksEnded_; };
        return *engine_;
    }

    // The sawtooth is a function of frame and channel, so a test can work out which file frame a
    // recorded sample came from.
    std::filesystem::path fixture(const std::string& name, int rate, int channels, std::int64_t frames) {
        const auto path = dir_ / name;
        testing::writeAudioFixture(path, {"wav", "pcm_s16le"}, rate, channels, frames, testing::sawtoothSample);
        return path;
    }

    // Waits until the feeder has handed `target` frames to the tap since its last reset, and has
    // finished that tick.
    void waitForFed(std::uint64_t target) {
        // Gives up after at least 20 seconds instead of hanging. The assertion below leaves only
        // this helper, so the calling test carries on after a timeout.
        for (int i = 0; i < 20000 && tap_->framesObservedCount() < target; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GE(tap_->framesObservedCount(), target);
        engine_->volumeTarget();  // a round trip through the feeder queue ends the tick in progress
    }

    bool waitForMainTask() {
        for (int i = 0; i < 20000; ++i) {
            {
                // The lock is released before the sleep, so the feeder can post its task in
                // between.
                std::lock_guard lock(mainMutex_);
                if (!mainTasks_.empty()) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    void runMainTasks() {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard lock(mainMutex_);
            // The tasks are taken out under the lock but run without it, so a task that posts
            // another one does not deadlock; the new one waits for the next call.
            tasks.swap(mainTasks_);
        }
        for (auto& task : tasks) task();
    }

    // Counts start calls since the hardware was created, which lets tests tell a renderer that
    // kept running from one that was restarted.
    int unitStarts() const {
        const auto log = hardware_.callLog();
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [](const std::string& call) { return call.rfind("startOutputUnit", 0) == 0; }));
    }

    double unitRate() const { return hardware_.outputUnitFormat(device_).value_or(AudioStreamFormat{}).sampleRate; }

    SimulatedAudioHardware hardware_{true};
    AudioObjectId device_ = 0;
    std::shared_ptr<AnalysisTap> tap_ = std::make_shared<AnalysisTap>(1 << 20);
    std::filesystem::path dir_;
    std::unique_ptr<LocalFilePlayerEngine> engine_;
    std::mutex mainMutex_;
    std::vector<std::function<void()>> mainTasks_;
    int tracksEnded_ = 0;
};

// The starts add up to three: start() at 48000, the 44100 Hz file, and the 48000 Hz file at the
// end. The second 44100 Hz file in between adds none.
TEST_F(LocalFilePlayerEngineTest, StartsSilentAndRestartsTheRendererOnlyForANewRate) {
    auto& engine = makeEngine();
    EXPECT_EQ(engine.currentTrack(), std::nullopt);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(engine.positionSeconds(), 0.0);
    engine.start();
    EXPECT_EQ(unitRate(), 48000);
    EXPECT_EQ(unitStarts(), 1);
    // The renderer runs, but without a file the engine does not count as playing.
    EXPECT_FALSE(engine.isPlaying());

    engine.play(fixture("a.wav", 44100, 2, 44100));
    EXPECT_EQ(unitRate(), 44100);
    EXPECT_EQ(unitStarts(), 2);
    EXPECT_TRUE(engine.isPlaying());
    ASSERT_TRUE(engine.currentTrack());
    EXPECT_EQ(engine.currentTrack()->title, "a");
    EXPECT_EQ(engine.currentTrack()->codecLabel, "WAV");
    EXPECT_DOUBLE_EQ(engine.currentTrack()->durationSeconds, 1.0);

    // The first track is queued and partly played; loading another file of the same rate keeps the
    // renderer running and drops what was queued, so only the new file is heard.
    waitForFed(12288);
    hardware_.runRenderCycle(device_, 1024);
    const auto steady = dir_ / "steady.wav";
    // A constant level makes the check independent of which frame is heard, and any leftover
    // sawtooth from the first track would stand out.
    testing::writeAudioFixture(steady, {"wav", "pcm_s16le"}, 44100, 2, 44100, [](std::int64_t, int) { return 0.25f; });
    // Reset before play(), so the later wait counts frames of the new file and not those already
    // fed from the first.
    tap_->resetFramesObserved();
    engine.play(steady);
    EXPECT_EQ(unitStarts(), 2);
    EXPECT_EQ(engine.currentTrack()->title, "steady");
    hardware_.runRenderCycle(device_, 64);  // drops the queued frames of the first track
    waitForFed(12288);
    // Clears what was recorded so far, so that index 0 below is the first frame of the next cycle.
    hardware_.clearRecording(device_);
    hardware_.runRenderCycle(device_, 1024);
    const auto recording = hardware_.recording(device_);
    const float makeup = RouteDSPChain::outputMakeupLinearFloat;
    // Index 2 * f picks the first channel of each stereo frame. The expected level includes the
    // fixed makeup gain that the DSP chain adds.
    for (int f = 400; f < 1024; f += 53) {  // past the ramps that may follow the dropped frames
        EXPECT_NEAR(recording[2 * f], 0.25f * makeup, 1e-5) << f;
    }

    engine.play(fixture("c.wav", 48000, 2, 48000));
    EXPECT_EQ(unitRate(), 48000);
    EXPECT_EQ(unitStarts(), 3);
}

// A mono file must reach both front channels with equal samples, a six-channel file must sound on
// both channels of a stereo route, and a stereo file on six channels must leave the other four
// silent.
TEST_F(LocalFilePlayerEngineTest, MapsFileChannelsOntoTheRoute) {
    struct Case {
        int fileChannels;
        std::int64_t routeChannels;
    };
    for (const Case c : {Case{1, 2}, Case{2, 2}, Case{6, 2}, Case{2, 6}}) {
        SCOPED_TRACE(std::to_string(c.fileChannels) + " on " + std::to_string(c.routeChannels));
        // The channel count is part of the device setup, so each case needs a new device, and
        // makeEngine() has to follow because it reads device_.
        hardware_.removeDevice(device_);
        device_ = hardware_.addDevice({"speakers", "Speakers", {static_cast<std::uint32_t>(c.routeChannels)}});
        auto& engine = makeEngine(c.routeChannels);
        tap_->resetFramesObserved();
        engine.play(fixture("m" + std::to_string(c.fileChannels) + ".wav", 48000, c.fileChannels, 48000));
        waitForFed(12288);
        hardware_.runRenderCycle(device_, 4096);
        const auto recording = hardware_.recording(device_);
        EXPECT_EQ(recording.size(), 4096u * c.routeChannels);
        const auto O = c.routeChannels;
        // The size check above does not stop the test, so the frame count is limited to what was
        // recorded to keep the loop inside the vector.
        const std::size_t frames = std::min<std::size_t>(4096, recording.size() / std::size_t(O));
        double energy[8] = {};
        std::size_t unequalFronts = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            for (std::int64_t ch = 0; ch < O; ++ch) energy[ch] += std::fabs(recording[f * O + ch]);
            if (c.fileChannels == 1 && recording[f * O] != recording[f * O + 1]) ++unequalFronts;
        }
        EXPECT_EQ(unequalFronts, 0u) << "frames whose front channels differ";
        // A summed magnitude of 10 over 4096 frames averages about 0.0024 per sample, so this
        // shows that sound arrived, not how loud it is.
        EXPECT_GT(energy[0], 10.0);
        EXPECT_GT(energy[1], 10.0);
        // For stereo on six channels this checks channels 2 to 5. With six on two or two on two
        // the loop is empty, and mono is left out because its copy fills channel 1.
        for (std::int64_t ch = std::min<std::int64_t>(c.fileChannels, O); ch < O; ++ch) {
            if (c.fileChannels > 1) {
                EXPECT_EQ(energy[ch], 0.0) << ch;
            }
        }
        // The engine must be gone before the next case removes the device it plays on.
        engine_.reset();
        hardware_.clearRecording(device_);
    }
}

TEST_F(LocalFilePlayerEngineTest, ReportsTheEndOfATrackOnceOnTheMainThread) {
    auto& engine = makeEngine();
    // The file is short enough to be queued whole, so the feeder reaches its end without a single
    // render cycle.
    engine.play(fixture("short.wav", 48000, 2, 6000));
    ASSERT_TRUE(waitForMainTask());
    EXPECT_FALSE(engine.isPlaying());
    // Playing stops as soon as the feeder reaches the end, but the callback waits for the main
    // thread, so its count is still 0 here.
    EXPECT_EQ(tracksEnded_, 0);
    runMainTasks();
    EXPECT_EQ(tracksEnded_, 1);
    EXPECT_NEAR(engine.positionSeconds(), 0.0, 1e-9);  // nothing of it has been rendered yet
    engine.resume();                                   // without a seek the track ends again at the next tick, silently
    for (int i = 0; i < 20000 && engine.isPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The round trip through the feeder queue lets a wrongly posted second task arrive before the
    // tasks are run and counted.
    engine.volumeTarget();
    runMainTasks();
    EXPECT_EQ(tracksEnded_, 1);
    EXPECT_FALSE(engine.isPlaying());
}

// The order of the rows matters: NaN is ignored and so keeps the 1.5 of the row before it.
// Infinite and huge times clamp to the ends of the file, which lasts 96000 / 48000 = 2 seconds.
TEST_F(LocalFilePlayerEngineTest, SeeksWithinTheFileAndRefusesNonFiniteTimes) {
    auto& engine = makeEngine();
    engine.play(fixture("long.wav", 48000, 2, 96000));
    // Paused, so the position stays where each seek puts it; seeking must not start playback
    // again.
    engine.pause();
    struct Case {
        double seconds;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{1.0, 1.0}, {-5, 0.0},   {1.5, 1.5},   {std::nan(""), 1.5},
                          {inf, 2.0}, {-inf, 0.0}, {1e300, 2.0}, {0.25, 0.25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        engine.seek(c.seconds);
        EXPECT_DOUBLE_EQ(engine.positionSeconds(), c.expected);
        EXPECT_FALSE(engine.isPlaying());
    }

    // After a seek the renderer plays the new position's frames, not the ones queued before it; its
    // next cycle drops them.
    engine.seek(1.0);
    hardware_.runRenderCycle(device_, 64);
    // Frames fed before the seek must not count towards the wait below.
    tap_->resetFramesObserved();
    engine.resume();
    waitForFed(12288);
    hardware_.clearRecording(device_);
    hardware_.runRenderCycle(device_, 2048);
    const auto recording = hardware_.recording(device_);
    const float makeup = RouteDSPChain::outputMakeupLinearFloat;
    for (int f = 400; f < 2048; f += 101) {  // past the renderer's 5 ms fade-in
        // One second at 48000 Hz is file frame 48000, so recorded frame 400 must be file frame
        // 48400. The fade-in covers 240 frames at this rate, well before the first one checked.
        EXPECT_NEAR(recording[2 * f], testing::sawtoothSample(48000 + f, 0) * makeup, 1e-5) << f;
    }
}

// The range is 0 to 1.5, so values above 1 are allowed as a boost. NaN becomes 0, which gives
// silence instead of spreading NaN through the samples.
TEST_F(LocalFilePlayerEngineTest, ClampsTheVolume) {
    auto& engine = makeEngine();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, float> cases[] = {{2, 1.5f},   {-1, 0.0f},   {0.7, 0.7f}, {std::nan(""), 0.0f},
                                              {inf, 1.5f}, {-inf, 0.0f}, {1.0, 1.0f}};
    for (const auto& [volume, expected] : cases) {
        SCOPED_TRACE(volume);
        engine.setVolume(volume);
        EXPECT_EQ(engine.volumeTarget(), expected);
    }
}

// The new file has to be opened before the old one is given up: after each failure the engine
// still plays and still names the first file as its track.
TEST_F(LocalFilePlayerEngineTest, AFileThatCannotBeOpenedKeepsThePreviousTrackPlaying) {
    auto& engine = makeEngine();
    const auto good = fixture("good.wav", 48000, 2, 96000);
    tap_->resetFramesObserved();
    engine.play(good);
    const auto garbage = dir_ / "noise.flac";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // play() opens the file.
    std::ofstream(garbage) << std::string(5000, '\x5a');
    struct Case {
        std::filesystem::path path;
        std::string messagePrefix;
    };
    const Case cases[] = {{garbage, "noise.flac: "}, {dir_ / "missing.wav", "missing.wav: No such file or directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        try {
            engine.play(c.path);
            ADD_FAILURE() << "no error";
        } catch (const PlayError& error) {
            EXPECT_EQ(error.kind(), PlayError::Case::fileOpenFailed);
            // Only the start of the message is compared, because for the damaged file the rest is
            // the decoder's own wording.
            EXPECT_EQ(error.message().rfind(c.messagePrefix, 0), 0u) << error.message();
            EXPECT_EQ(error.description(), "fileOpenFailed(" + error.message() + ")");
        }
        EXPECT_TRUE(engine.isPlaying());
        ASSERT_TRUE(engine.currentTrack());
        EXPECT_EQ(engine.currentTrack()->url, good);
    }
    waitForFed(12288);  // the previous track is still being fed
}

TEST_F(LocalFilePlayerEngineTest, ReportsRendererFailures) {
    auto& engine = makeEngine();
    // The last argument limits the failure to one call, so it is used up by start() and has to be
    // set again before play().
    hardware_.failCall(Call::startOutputUnit, hardware_status::paramError, SimulatedAudioHardware::kAnyObject, 1);
    try {
        engine.start();
        ADD_FAILURE();
    } catch (const PlayError& error) {
        EXPECT_EQ(error.kind(), PlayError::Case::render);
        EXPECT_EQ(error.description(), "render(startFailed(-50))");
    }
    hardware_.failCall(Call::startOutputUnit, hardware_status::paramError, SimulatedAudioHardware::kAnyObject, 1);
    try {
        engine.play(fixture("x.wav", 48000, 2, 96000));
        ADD_FAILURE();
    } catch (const PlayError& error) {
        EXPECT_EQ(error.kind(), PlayError::Case::render);
        EXPECT_EQ(error.description(), "render(startFailed(-50))");
    }
    // There was no earlier track to fall back on, so a renderer that fails to start leaves none
    // behind.
    EXPECT_EQ(engine.currentTrack(), std::nullopt);
    EXPECT_FALSE(engine.isPlaying());
    // The same file now plays, which shows that the failed attempts left nothing in the way of a
    // later start.
    engine.play(dir_ / "x.wav");
    EXPECT_TRUE(engine.isPlaying());
}

// The output refuses the new file's rate: the error is a render error, and the engine either plays
// on at the previous rate or, when the output refuses that too, plays nothing.
TEST_F(LocalFilePlayerEngineTest, ARefusedRateLeavesTheEngineConsistent) {
    // With one refusal the start at 44100 fails and the return to 48000 works; with two, both
    // fail.
    struct Case {
        int refusals;
        bool playsOn;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.refusals);
        auto& engine = makeEngine();
        const auto first = fixture("first.wav", 48000, 2, 96000);
        engine.play(first);
        // Set after the first track is playing, so that the refusals hit only the rate change and
        // the attempt to go back.
        hardware_.failCall(Call::startOutputUnit, hardware_status::paramError, SimulatedAudioHardware::kAnyObject,
                           c.refusals);
        try {
            engine.play(fixture("other-rate.wav", 44100, 2, 44100));
            ADD_FAILURE();
        } catch (const PlayError& error) {
            EXPECT_EQ(error.description(), "render(startFailed(-50))");
        }
        EXPECT_EQ(engine.isPlaying(), c.playsOn);
        // The first file stays the current track in both cases, even when it can no longer be
        // resumed.
        EXPECT_EQ(engine.currentTrack()->url, first);
        if (c.playsOn) {
            EXPECT_EQ(unitRate(), 48000);
            tap_->resetFramesObserved();
            // The queue may already be full, in which case the feeder can add nothing until render
            // cycles take frames out. The loop ends at the first new frame or after at least 10
            // seconds.
            for (int i = 0; i < 2000 && tap_->framesObservedCount() == 0; ++i) {
                hardware_.runRenderCycle(device_, 4096);  // the renderer makes room, the feeder goes on
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_GT(tap_->framesObservedCount(), 0u);  // the first track is still fed
        } else {
            engine.resume();  // the file was dropped: there is nothing to resume
            EXPECT_FALSE(engine.isPlaying());
        }
        // An explicit play() opens the file again and recovers from either outcome.
        engine.play(first);
        EXPECT_TRUE(engine.isPlaying());
        EXPECT_EQ(unitRate(), 48000);
        engine_.reset();
    }
}

// The engine shares the analyser's tap: the analyser may go while the feeder is writing, and the
// feeder goes on writing into a tap that is still alive.
TEST_F(LocalFilePlayerEngineTest, AnAnalyserDestroyedWhileItsEngineWritesLeavesTheTapAlive) {
    auto& engine = makeEngine();
    auto analyzer = std::make_unique<BandProminenceAnalyzer>();
    // Replaces the fixture's tap before play(), so the feeder writes into the analyser's tap from
    // its first tick.
    engine.analysisTap = analyzer->tap();
    analyzer->start(48000);
    // Ten seconds of audio are more than the queue holds, so there are still frames to feed after
    // the analyser is gone.
    engine.play(fixture("long.wav", 48000, 2, 480000));
    // A weak pointer lets the test watch the tap without keeping it alive. Using lock() directly
    // relies on the engine's own shared pointer, which is held until the end of the test.
    const std::weak_ptr<AnalysisTap> tap = analyzer->tap();
    for (int i = 0; i < 20000 && tap.lock()->framesObservedCount() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The count reached while the analyser lived; only a higher one later proves that the feeder
    // wrote after it was destroyed.
    const std::uint64_t before = tap.lock()->framesObservedCount();
    ASSERT_GT(before, 0u);
    analyzer.reset();
    ASSERT_FALSE(tap.expired());
    // The renderer makes room, the feeder writes again (on a loaded machine, a while later).
    for (int round = 0; round < 4000 && tap.lock()->framesObservedCount() <= before; ++round) {
        hardware_.runRenderCycle(device_, 4096);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(tap.lock()->framesObservedCount(), before);
    // The feeder is stopped before the engine's pointer is cleared, so the tap is not taken away
    // in the middle of a write. After that nobody may own it.
    engine.stop();
    engine.analysisTap.reset();
    EXPECT_TRUE(tap.expired());
}

// After stop() the track and its position of 0.5 can still be read, but resume() and seek() do
// nothing: the seek to 1.0 leaves 0.5. Only a new play() starts the engine again.
TEST_F(LocalFilePlayerEngineTest, StopKeepsTheLastTrackAndPlaysAgainAfterwards) {
    auto& engine = makeEngine();
    engine.play(fixture("a.wav", 48000, 2, 96000));
    engine.seek(0.5);
    engine.stop();
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_TRUE(engine.currentTrack());
    EXPECT_DOUBLE_EQ(engine.positionSeconds(), 0.5);
    engine.resume();
    engine.seek(1.0);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_DOUBLE_EQ(engine.positionSeconds(), 0.5);
    engine.play(fixture("b.wav", 48000, 2, 96000));
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_EQ(engine.currentTrack()->title, "b");
}

}  // namespace
}  // namespace sorvane
