// SPDX-License-Identifier: GPL-3.0-or-later
// Switching a live route on and off on a real PipeWire session (run inside
// scripts/pipewire-session.sh): how long after switch-on the processed sound reaches the speakers
// (percentiles over every switch-on, where one that never reached processed sound within its
// on-time counts as the whole on-time, and how many never did), the longest silence at the speakers
// around each switch-on and switch-off, and the longest stretch in which they play the application
// twice (straight and processed), at quantum 256 and 1024.
// Aims: processed sound within 150 ms at the median and every switch-on reaching it; no silence
// longer than one quantum at a switch-on or a switch-off; the application heard twice for at most
// one quantum; no player dies. The tests assert none of these times, as a loaded machine moves them. A silence counts frames below kSilence, so a gap next to a zero crossing of
// the sine reads a few frames longer than it is. The player plays a sine at 0.25 and the route plays it at
// half that, so every recorded frame tells which path it came through.
//   ZEPHRA_SWITCH_COUNT   switch-ons per quantum (default 20)
//   ZEPHRA_SWITCH_PLAYER  the moved player: pw-cat (default), pw-play or paplay; the bench counts
//                         whether it died
#include <benchmark/benchmark.h>
#include <pipewire/pipewire.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pipewire_tools/layer_route.h"
#include "pipewire_tools/session_tools.h"
#include "pipewire_tools/stereo_float_stream.h"
#include "platform/pipewire/pipewire_audio_hardware.h"
#include "platform/pipewire/pipewire_graph.h"

namespace {

using namespace sorvane;
using namespace sorvane::testing_tools;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRate = 48000;
constexpr auto kOnTime = std::chrono::milliseconds(700);
constexpr auto kOffTime = std::chrono::milliseconds(500);
// Only this much of the speakers is kept (the campaign's long runs count crashes only).
constexpr std::size_t kRecordedFrames = kRate * 90;
// Below this in both channels a frame is silent; a 440 Hz sine at 0.125 spends about three
// frames there at each zero crossing.
constexpr float kSilence = 0.01f;

int switchCount() {
    const char* text = std::getenv("ZEPHRA_SWITCH_COUNT");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 20;
}

std::string playerName() {
    const char* text = std::getenv("ZEPHRA_SWITCH_PLAYER");
    return text != nullptr && *text != '\0' ? text : "pw-cat";
}

// Records the speakers' monitor with the steady-clock time of every cycle, into memory reserved
// up front (the process callback never allocates).
struct SpeakerRecorder {
    struct Cycle {
        std::size_t firstFrame;
        Clock::time_point time;
    };

    pw_stream* stream = nullptr;
    spa_hook listener{};
    pw_stream_events events{};
    std::vector<float> samples = std::vector<float>(2 * kRecordedFrames);
    std::vector<Cycle> cycles = std::vector<Cycle>(kRecordedFrames / 64);
    std::atomic<std::size_t> frames{0};
    std::atomic<std::size_t> cycleCount{0};

    static void onProcess(void* data) {
        auto* self = static_cast<SpeakerRecorder*>(data);
        pw_buffer* buffer = pw_stream_dequeue_buffer(self->stream);
        if (buffer == nullptr) return;
        const spa_data& d = buffer->buffer->datas[0];
        const std::size_t have = self->frames.load(std::memory_order_relaxed);
        const std::size_t cycle = self->cycleCount.load(std::memory_order_relaxed);
        if (d.data != nullptr && d.chunk != nullptr && cycle < self->cycles.size()) {
            const std::size_t count = std::min<std::size_t>(d.chunk->size / 8, kRecordedFrames - have);
            const auto* in = static_cast<const float*>(d.data) + d.chunk->offset / 4;
            std::copy(in, in + 2 * count, self->samples.begin() + static_cast<std::ptrdiff_t>(2 * have));
            self->cycles[cycle] = Cycle{have, Clock::now()};
            self->cycleCount.store(cycle + 1, std::memory_order_release);
            self->frames.store(have + count, std::memory_order_release);
        }
        pw_stream_queue_buffer(self->stream, buffer);
    }

    bool connect(PipeWireGraph& graph, const std::string& target, std::uint32_t quantum) {
        pw_properties* props =
            pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_NODE_NAME, "zephra.bench.recorder",
                              PW_KEY_TARGET_OBJECT, target.c_str(), PW_KEY_STREAM_CAPTURE_SINK, "true", nullptr);
        pw_properties_setf(props, PW_KEY_NODE_LATENCY, "%u/%u", quantum, kRate);
        stream = pw_stream_new(graph.core(), "zephra.bench.recorder", props);
        events.version = PW_VERSION_STREAM_EVENTS;
        events.process = &SpeakerRecorder::onProcess;
        pw_stream_add_listener(stream, &listener, &events, this);
        return connectStereoFloatStream(stream, PW_DIRECTION_INPUT, kRate);
    }

    void destroy() {
        if (stream == nullptr) return;
        spa_hook_remove(&listener);
        pw_stream_destroy(stream);
        stream = nullptr;
    }

    // The time of a recorded frame: its cycle's time plus its place in the cycle.
    Clock::time_point timeOf(std::size_t frame) const {
        const std::size_t count = cycleCount.load(std::memory_order_acquire);
        auto after = std::upper_bound(cycles.begin(), cycles.begin() + static_cast<std::ptrdiff_t>(count), frame,
                                      [](std::size_t f, const Cycle& c) { return f < c.firstFrame; });
        if (after == cycles.begin()) return Clock::time_point{};
        const Cycle& cycle = *std::prev(after);
        return cycle.time + std::chrono::nanoseconds((frame - cycle.firstFrame) * 1'000'000'000ull / kRate);
    }

    // The first recorded frame at or after `time`.
    std::size_t frameAt(Clock::time_point time) const {
        const std::size_t count = cycleCount.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < count; ++i) {
            if (cycles[i].time >= time) return cycles[i].firstFrame;
        }
        return frames.load(std::memory_order_acquire);
    }

    bool silent(std::size_t frame) const {
        return std::abs(samples[2 * frame]) < kSilence && std::abs(samples[2 * frame + 1]) < kSilence;
    }

    // The longest run of silent frames in [from, to).
    std::size_t longestSilence(std::size_t from, std::size_t to) const {
        std::size_t longest = 0;
        std::size_t run = 0;
        for (std::size_t f = from; f < to; ++f) {
            run = silent(f) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    // The longest stretch in [from, to) where the speakers play the application twice (straight
    // and processed): peaks above what either path reaches alone, no more than a period of the
    // sine (110 frames) apart.
    std::size_t longestDoubled(std::size_t from, std::size_t to) const {
        constexpr float kDoubled = 0.28f;
        constexpr std::size_t kPeriod = 110;
        std::size_t longest = 0;
        std::size_t first = 0;
        std::size_t last = 0;
        bool inStretch = false;
        for (std::size_t f = from; f < to; ++f) {
            if (std::abs(samples[2 * f]) <= kDoubled && std::abs(samples[2 * f + 1]) <= kDoubled) continue;
            if (!inStretch || f - last > kPeriod) first = f;
            inStretch = true;
            last = f;
            longest = std::max(longest, last - first + 1);
        }
        return longest;
    }

    // The first frame in [from, to) where 64 frames in a row peak at the processed level (half the
    // player's), or `to`.
    std::size_t firstProcessed(std::size_t from, std::size_t to) const {
        constexpr std::size_t kWindow = 64;
        for (std::size_t f = from; f + kWindow <= to; f += 16) {
            float peak = 0.0f;
            for (std::size_t i = f; i < f + kWindow; ++i) peak = std::max(peak, std::abs(samples[2 * i]));
            if (peak > 0.10f && peak < 0.15f) return f;
        }
        return to;
    }
};

std::unique_ptr<ChildProcess> startPlayer(const std::string& name, const std::string& folder, const std::string& sink,
                                          std::uint32_t quantum) {
    const std::string raw = folder + "/sine.raw";
    const std::string wave = folder + "/sine.wav";
    if (name == "pw-play") {
        writeSineWaveFile(wave, 0.25f, 440.0, 600.0);
        return std::make_unique<ChildProcess>(std::vector<std::string>{"pw-play", "--target", sink, wave});
    }
    if (name == "paplay") {
        writeSineWaveFile(wave, 0.25f, 440.0, 600.0);
        return std::make_unique<ChildProcess>(std::vector<std::string>{"paplay", "-d", sink, wave});
    }
    writeSineFile(raw, 0.25f, 440.0, 600.0);
    return std::make_unique<ChildProcess>(std::vector<std::string>{"pw-cat", "--playback", "--target", sink, "-P",
                                                                   "{ application.id = org.example.Bench }", "--format",
                                                                   "f32", "--rate", "48000", "--channels", "2",
                                                                   "--latency", std::to_string(quantum), "-"},
                                          raw);
}

void BM_SwitchOn(benchmark::State& state) {
    const auto quantum = static_cast<std::uint32_t>(state.range(0));
    const int count = switchCount();
    const std::string player = playerName();
    for (auto _ : state) {
        static_cast<void>(_);
        TemporaryFolder folder;
        runCommand({"pw-metadata", "-n", "settings", "0", "clock.force-quantum", std::to_string(quantum)});
        NullSink speakers("zephra.bench.switch." + uniqueSuffix(), "Switch Bench Speakers");
        auto connected = PipeWireGraph::connect(std::chrono::seconds(2));
        PipeWireAudioHardware hardware;
        if (!speakers.created() || !connected.ok() || hardware.connectionStatus() != hardware_status::noError) {
            state.SkipWithError("no PipeWire session (run inside scripts/pipewire-session.sh)");
            return;
        }
        auto app = startPlayer(player, folder.path(), speakers.nodeName(), quantum);
        const AudioObjectId process = waitForProcess(hardware, app->pid());
        AudioObjectId device = 0;
        waitUntil(
            [&] {
                auto translated = hardware.translateUIDToDevice(speakers.nodeName());
                device = translated.ok() ? *translated.value : 0;
                return device != 0;
            },
            std::chrono::seconds(5));
        PipeWireGraph& graph = **connected.value;
        SpeakerRecorder recorder;
        graph.lock();
        const bool recording = recorder.connect(graph, speakers.nodeName(), quantum);
        graph.unlock();
        if (process == 0 || device == 0 || !recording) {
            state.SkipWithError("player, speakers or recorder missing");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(800));

        std::vector<double> toProcessedMs;
        std::size_t gapOn = 0;
        std::size_t gapOff = 0;
        std::size_t doubledOn = 0;
        std::size_t doubledOff = 0;
        int failedStarts = 0;
        int neverProcessed = 0;
        for (int i = 0; i < count; ++i) {
            const Clock::time_point on = Clock::now();
            LayerRoute route(hardware, process, "org.example.Bench", device, 0.5f);
            if (route.start(quantum) != hardware_status::noError) ++failedStarts;
            std::this_thread::sleep_for(kOnTime);
            const Clock::time_point off = Clock::now();
            route.stop();
            std::this_thread::sleep_for(kOffTime);
            const std::size_t onFrame = recorder.frameAt(on);
            const std::size_t offFrame = recorder.frameAt(off);
            const std::size_t endFrame = recorder.frameAt(Clock::now());
            if (endFrame >= kRecordedFrames || offFrame <= onFrame) continue;
            const std::size_t processed = recorder.firstProcessed(onFrame, offFrame);
            if (processed < offFrame) {
                toProcessedMs.push_back(
                    std::chrono::duration<double, std::milli>(recorder.timeOf(processed) - on).count());
            } else {
                ++neverProcessed;
                toProcessedMs.push_back(std::chrono::duration<double, std::milli>(off - on).count());
            }
            gapOn = std::max(gapOn, recorder.longestSilence(onFrame, offFrame));
            doubledOn = std::max(doubledOn, recorder.longestDoubled(onFrame, offFrame));
            doubledOff = std::max(doubledOff, recorder.longestDoubled(offFrame, endFrame));
            gapOff = std::max(gapOff, recorder.longestSilence(offFrame, endFrame));
        }
        const bool playerDied = app->waitForExit(std::chrono::milliseconds(0)).has_value();
        graph.lock();
        recorder.destroy();
        graph.unlock();
        runCommand({"pw-metadata", "-n", "settings", "0", "clock.force-quantum", "0"});

        std::sort(toProcessedMs.begin(), toProcessedMs.end());
        const auto percentile = [&](double p) {
            if (toProcessedMs.empty()) return -1.0;
            const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(toProcessedMs.size())));
            return toProcessedMs[std::clamp<std::size_t>(rank, 1, toProcessedMs.size()) - 1];
        };
        state.counters["switch_ons"] = count;
        state.counters["measured"] = static_cast<double>(toProcessedMs.size());
        state.counters["never_processed"] = neverProcessed;
        state.counters["to_processed_p50_ms"] = percentile(0.5);
        state.counters["to_processed_p90_ms"] = percentile(0.9);
        state.counters["to_processed_max_ms"] = percentile(1.0);
        state.counters["gap_on_frames"] = static_cast<double>(gapOn);
        state.counters["gap_off_frames"] = static_cast<double>(gapOff);
        state.counters["gap_on_quanta"] = static_cast<double>(gapOn) / quantum;
        state.counters["gap_off_quanta"] = static_cast<double>(gapOff) / quantum;
        state.counters["doubled_on_frames"] = static_cast<double>(doubledOn);
        state.counters["doubled_off_frames"] = static_cast<double>(doubledOff);
        state.counters["failed_starts"] = failedStarts;
        state.counters["player_died"] = playerDied ? 1 : 0;
        state.SetLabel(player);
    }
}
BENCHMARK(BM_SwitchOn)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
