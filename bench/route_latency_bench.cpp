// SPDX-License-Identifier: GPL-3.0-or-later
// What a live route costs on a real PipeWire session (run inside scripts/pipewire-session.sh):
// the latency it adds to an application's sound, in graph quanta, and the CPU time a whole route
// (capture, render chain with an active EQ, renderer) takes per second of audio, counted on the
// audio layer's own threads with the player in another process. For the latency, an impulse stream
// plays to a null sink whose monitor is recorded; clicks are stamped with the driver's clock
// position, once played straight and once through a route. The route plays at half gain, so a
// routed click is told from one that still plays straight while the route takes the stream over.
#include <benchmark/benchmark.h>
#include <pipewire/pipewire.h>
#include <spa/node/io.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/audio/output_device_lookup.h"
#include "core/audio/route_audio_engine.h"
#include "core/dsp/route_dsp_chain.h"
#include "core/dsp/ten_band_eq.h"
#include "pipewire_tools/layer_route.h"
#include "pipewire_tools/session_tools.h"
#include "pipewire_tools/stereo_float_stream.h"
#include "platform/pipewire/pipewire_audio_hardware.h"
#include "platform/pipewire/pipewire_graph.h"

namespace {

using namespace sorvane;
using namespace sorvane::testing_tools;

constexpr std::uint32_t kRate = 48000;
constexpr std::uint64_t kClickPeriod = kRate / 4;
constexpr std::size_t kMaxClicks = 256;
// The route's gain: its clicks arrive at half the height of the straight ones.
constexpr float kRouteGain = 0.5f;

// Which way a click came: straight from the player (full height) or through the route (half).
enum class ClickPath {
    straight,
    routed
};

bool cameBy(float height, ClickPath path) {
    return path == ClickPath::straight ? height > 0.75f : height > 0.3f && height < 0.7f;
}

// A raw stream whose process callback sees the driver's clock position. The position comes from
// the graph's position area: pw_time.ticks is rebased per stream whenever the stream changes
// driver (as a moved stream does), so it cannot be compared between two streams.
struct ClockedStream {
    pw_stream* stream = nullptr;
    std::atomic<const spa_io_position*> position{nullptr};
    spa_hook listener{};
    pw_stream_events events{};
    bool playback = false;
    // Playback: clicks are emitted at clock positions that are multiples of kClickPeriod.
    // Capture: the clock positions at which clicks arrived.
    std::atomic<std::uint64_t> emitted{0};
    std::uint64_t arrivals[kMaxClicks] = {};
    float arrivalHeights[kMaxClicks] = {};
    std::atomic<std::size_t> arrivalCount{0};
    std::atomic<std::uint32_t> lastFrames{0};
    bool inClick = false;

    static void onIoChanged(void* data, std::uint32_t id, void* area, std::uint32_t size) {
        auto* self = static_cast<ClockedStream*>(data);
        if (id != SPA_IO_Position) return;
        self->position.store(area != nullptr && size >= sizeof(spa_io_position) ? static_cast<spa_io_position*>(area)
                                                                                : nullptr,
                             std::memory_order_release);
    }

    // The driver's position at the start of this cycle, in frames.
    std::uint64_t clockPosition() const {
        const spa_io_position* area = position.load(std::memory_order_acquire);
        if (area != nullptr) return area->clock.position;
        pw_time time{};
        pw_stream_get_time_n(stream, &time, sizeof(time));
        return static_cast<std::uint64_t>(time.ticks);
    }

    static void onProcess(void* data) {
        auto* self = static_cast<ClockedStream*>(data);
        pw_buffer* buffer = pw_stream_dequeue_buffer(self->stream);
        if (buffer == nullptr) return;
        const std::uint64_t ticks = self->clockPosition();
        spa_data& d = buffer->buffer->datas[0];
        if (d.data == nullptr) {
            pw_stream_queue_buffer(self->stream, buffer);
            return;
        }
        auto* samples = static_cast<float*>(d.data);
        if (self->playback) {
            std::uint32_t frames = d.maxsize / 8;
            if (buffer->requested != 0) frames = std::min<std::uint32_t>(frames, buffer->requested);
            for (std::uint32_t i = 0; i < frames; ++i) {
                bool click = (ticks + i) % kClickPeriod == 0;
                samples[2 * i] = samples[2 * i + 1] = click ? 1.0f : 0.0f;
                if (click) self->emitted.fetch_add(1, std::memory_order_relaxed);
            }
            d.chunk->offset = 0;
            d.chunk->stride = 8;
            d.chunk->size = frames * 8;
            self->lastFrames.store(frames, std::memory_order_relaxed);
        } else {
            std::uint32_t frames = d.chunk->size / 8;
            for (std::uint32_t i = 0; i < frames; ++i) {
                bool loud = samples[2 * i] > 0.25f;
                if (loud && !self->inClick) {
                    std::size_t n = self->arrivalCount.load(std::memory_order_relaxed);
                    if (n < kMaxClicks) {
                        self->arrivals[n] = ticks + i;
                        self->arrivalHeights[n] = samples[2 * i];
                        self->arrivalCount.store(n + 1, std::memory_order_release);
                    }
                }
                self->inClick = loud;
            }
            self->lastFrames.store(frames, std::memory_order_relaxed);
        }
        pw_stream_queue_buffer(self->stream, buffer);
    }

    bool connect(PipeWireGraph& graph, bool asPlayback, const std::string& target, const std::string& name,
                 std::uint32_t quantum) {
        playback = asPlayback;
        pw_properties* props =
            pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_NODE_NAME, name.c_str(), PW_KEY_TARGET_OBJECT,
                              target.c_str(), "application.id", "org.example.Impulse", nullptr);
        pw_properties_setf(props, PW_KEY_NODE_LATENCY, "%u/%u", quantum, kRate);
        if (!asPlayback) pw_properties_set(props, PW_KEY_STREAM_CAPTURE_SINK, "true");
        stream = pw_stream_new(graph.core(), name.c_str(), props);
        events.version = PW_VERSION_STREAM_EVENTS;
        events.process = &ClockedStream::onProcess;
        events.io_changed = &ClockedStream::onIoChanged;
        pw_stream_add_listener(stream, &listener, &events, this);
        return connectStereoFloatStream(stream, asPlayback ? PW_DIRECTION_OUTPUT : PW_DIRECTION_INPUT, kRate);
    }

    void destroy() {
        if (stream == nullptr) return;
        spa_hook_remove(&listener);
        pw_stream_destroy(stream);
        stream = nullptr;
    }
};

// The latencies, in frames, of the clicks that arrive within `duration`, by the way they came.
struct Clicks {
    std::vector<double> straight;
    std::vector<double> routed;
};

Clicks listen(ClockedStream& recorder, std::chrono::milliseconds duration) {
    recorder.arrivalCount.store(0, std::memory_order_relaxed);
    std::this_thread::sleep_for(duration);
    const std::size_t count = recorder.arrivalCount.load(std::memory_order_acquire);
    Clicks clicks;
    for (std::size_t i = 0; i < count; ++i) {
        // Each click was emitted at the last multiple of the period at or before its arrival.
        const auto latency = static_cast<double>(recorder.arrivals[i] % kClickPeriod);
        if (cameBy(recorder.arrivalHeights[i], ClickPath::straight)) clicks.straight.push_back(latency);
        if (cameBy(recorder.arrivalHeights[i], ClickPath::routed)) clicks.routed.push_back(latency);
    }
    return clicks;
}

// The median of at least three latencies.
std::optional<double> median(std::vector<double> latencies) {
    if (latencies.size() < 3) return std::nullopt;
    std::sort(latencies.begin(), latencies.end());
    return latencies[latencies.size() / 2];
}

// CPU seconds of one thread of this process, by its kernel thread id (the per-thread CPU clock
// that pthread_getcpuclockid hands out, built from the id).
double threadCpuSeconds(pid_t tid) {
    const auto clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0) return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU seconds of every thread of this process except the calling one, which only sleeps while a
// window is measured. With the player in another process these are the audio layer's threads: its
// loop and the data thread on which the route's capture, chain and renderer run.
double layerCpuSeconds() {
    const auto self = static_cast<pid_t>(syscall(SYS_gettid));
    double total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const auto tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
        if (tid != self) total += threadCpuSeconds(tid);
    }
    return total;
}

struct Rig {
    std::unique_ptr<NullSink> sink;
    std::unique_ptr<PipeWireGraph> graph;
    ClockedStream player;
    ClockedStream recorder;
    std::unique_ptr<PipeWireAudioHardware> hardware;
    AudioObjectId process = 0;
    AudioObjectId device = 0;
    std::string error;
    std::uint32_t quantum = 256;

    bool build(std::uint32_t frames) {
        quantum = frames;
        sink = std::make_unique<NullSink>("zephra.bench.speakers." + uniqueSuffix(), "Bench Speakers");
        hardware = std::make_unique<PipeWireAudioHardware>();
        auto connected = PipeWireGraph::connect(std::chrono::seconds(2));
        if (!sink->created() || !connected.ok() || hardware->connectionStatus() != hardware_status::noError) {
            error = "no PipeWire session: run through scripts/pipewire-session.sh";
            return false;
        }
        graph = std::move(*connected.value);
        graph->lock();
        bool ok = player.connect(*graph, true, sink->nodeName(), "bench.impulse", quantum) &&
                  recorder.connect(*graph, false, sink->nodeName(), "bench.recorder", quantum);
        graph->unlock();
        if (!ok) {
            error = "could not connect the bench streams";
            return false;
        }
        waitUntil(
            [&] {
                auto device = hardware->translateUIDToDevice(sink->nodeName());
                this->device = device.ok() ? *device.value : 0;
                for (AudioObjectId id : hardware->processObjectList().value.value_or(std::vector<AudioObjectId>{})) {
                    if (hardware->processBundleID(id).value == std::optional<std::string>("org.example.Impulse")) {
                        process = id;
                    }
                }
                return this->device != 0 && process != 0;
            },
            std::chrono::seconds(5));
        if (process == 0 || device == 0) error = "the impulse stream or the bench sink did not show up";
        return error.empty();
    }

    ~Rig() {
        hardware.reset();
        if (graph) {
            graph->lock();
            player.destroy();
            recorder.destroy();
            graph->unlock();
        }
    }
};

void RouteAddedLatency(benchmark::State& state) {
    Rig rig;
    if (!rig.build(static_cast<std::uint32_t>(state.range(0)))) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    double straight = 0;
    double routed = 0;
    double ringFrames = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        auto direct = median(listen(rig.recorder, std::chrono::milliseconds(2000)).straight);
        if (!direct) {
            state.SkipWithError("no clicks arrived straight from the player");
            return;
        }
        LayerRoute route(*rig.hardware, rig.process, "org.example.Impulse", rig.device, kRouteGain);
        if (route.start(rig.quantum) != hardware_status::noError) {
            state.SkipWithError("the route did not start");
            return;
        }
        // The route takes the stream over: measured once only routed clicks arrive.
        const bool takenOver = waitUntil(
            [&] {
                const Clicks clicks = listen(rig.recorder, std::chrono::milliseconds(600));
                return !clicks.routed.empty() && clicks.straight.empty();
            },
            std::chrono::seconds(15));
        const Clicks routedClicks = listen(rig.recorder, std::chrono::milliseconds(2000));
        auto through = routedClicks.straight.empty() ? median(routedClicks.routed) : std::nullopt;
        ringFrames = static_cast<double>(route.bufferedFrames());
        route.stop();
        if (!takenOver || !through) {
            state.SkipWithError(takenOver ? "the route's clicks stopped, or straight ones came back"
                                          : "the route did not take the stream over within 15 s");
            return;
        }
        straight = *direct;
        routed = *through;
    }
    double quantum = static_cast<double>(rig.recorder.lastFrames.load());
    state.counters["quantum_frames"] = quantum;
    state.counters["straight_frames"] = straight;
    state.counters["routed_frames"] = routed;
    state.counters["ring_frames"] = ringFrames;
    state.counters["added_quanta"] = quantum > 0 ? (routed - straight) / quantum : -1;
}

// The sink, the layer and an application playing a sine into the sink from its own process, so
// that only the layer's threads run in this one.
struct CpuRig {
    TemporaryFolder folder;
    std::unique_ptr<NullSink> sink;
    std::unique_ptr<PipeWireAudioHardware> hardware;
    std::unique_ptr<ChildProcess> player;
    AudioObjectId process = 0;
    std::string error;

    bool build(std::uint32_t quantum) {
        sink = std::make_unique<NullSink>("zephra.bench.cpu." + uniqueSuffix(), "Bench CPU Speakers");
        hardware = std::make_unique<PipeWireAudioHardware>();
        if (!sink->created() || hardware->connectionStatus() != hardware_status::noError) {
            error = "no PipeWire session: run through scripts/pipewire-session.sh";
            return false;
        }
        const std::string sine = folder.path() + "/sine.raw";
        writeSineFile(sine, 0.25f, 440.0, 40.0);
        player = std::make_unique<ChildProcess>(
            std::vector<std::string>{"pw-cat", "--playback", "--target", sink->nodeName(), "-P",
                                     "{ application.id = org.example.CpuPlayer }", "--format", "f32", "--rate", "48000",
                                     "--channels", "2", "--latency", std::to_string(quantum), "-"},
            sine);
        waitUntil(
            [&] {
                for (AudioObjectId id : hardware->processObjectList().value.value_or(std::vector<AudioObjectId>{}))
                    if (hardware->processBundleID(id).value == std::optional<std::string>("org.example.CpuPlayer"))
                        process = id;
                return process != 0;
            },
            std::chrono::seconds(5));
        if (process == 0) error = "the player did not show up";
        return error.empty();
    }
};

// The route's own cost: CPU time of this process's audio-layer threads per second of audio while
// the route runs, less the same threads over an equal window before it. Long windows, and no player
// or recorder in this process, so that a change of a few tenths of a percent shows.
void RouteCpuPerAudioSecond(benchmark::State& state) {
    const auto quantum = static_cast<std::uint32_t>(state.range(0));
    CpuRig rig;
    if (!rig.build(quantum)) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    const auto window = std::chrono::seconds(12);
    const double seconds = static_cast<double>(window.count());
    double idlePercent = 0;
    double routePercent = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        double before = layerCpuSeconds();
        std::this_thread::sleep_for(window);
        const double idle = layerCpuSeconds() - before;

        // The route as the desk runs it: its chain works on every block (an EQ with gains set).
        auto format = OutputDeviceLookup::resolveRouteFormat(*rig.hardware, rig.sink->nodeName(), std::nullopt, true);
        if (!format) {
            state.SkipWithError("the bench sink has no route format");
            return;
        }
        auto chain = std::make_shared<RouteDSPChain>(format->channelCount, static_cast<double>(kRate));
        for (std::int64_t band = 0; band < 10; ++band) chain->customEQ().setGain(band % 2 == 0 ? 6.0 : -4.0, band);
        chain->customEQ().setBypassed(false);
        RouteAudioEngine route(*rig.hardware, "org.example.CpuPlayer", rig.process, *format, chain, 16384, quantum);
        try {
            route.start();
        } catch (const RouteAudioEngine::StartError& error) {
            state.SkipWithError(error.what());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        const std::uint64_t framesBefore = route.ringBuffer()->totalFramesRead();
        before = layerCpuSeconds();
        std::this_thread::sleep_for(window);
        const double busy = layerCpuSeconds() - before;
        const std::uint64_t frames = route.ringBuffer()->totalFramesRead() - framesBefore;
        route.stop();
        if (frames < kRate * static_cast<std::uint64_t>(window.count()) / 2) {
            state.SkipWithError("the route carried less than half of the window's audio");
            return;
        }
        idlePercent = 100.0 * idle / seconds;
        routePercent = 100.0 * (busy - idle) / seconds;
    }
    state.counters["layer_idle_core_percent"] = idlePercent;
    state.counters["route_core_percent"] = routePercent;
}

// The argument is the IO buffer size asked of every stream, in frames (the graph quantum).
BENCHMARK(RouteAddedLatency)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RouteCpuPerAudioSecond)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
