// SPDX-License-Identifier: GPL-3.0-or-later
// A PulseAudio-protocol player on one connection, driven by lines on standard input: "reopen"
// closes its streams and opens a new one (as players do at a track change or a seek), "second"
// opens one more stream (at 1.5 times the frequency), "quit" ends. It prints "ready <n>" each time a stream becomes ready (n =
// streams ready so far) and "failed" when one fails.
// Usage: sorvane_pulse_player <sink name or -> <amplitude> <frequency>
#include <pulse/pulseaudio.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Runs a PulseAudio threaded mainloop beside the main thread, which reads the commands and opens
// or closes streams under the mainloop lock. The library calls back on the mainloop thread:
// onContextState wakes main while it waits for the connection, onStreamState reports on standard
// output, and onWrite synthesizes the sine whenever the server asks for data. Each stream has its
// own Voice, handed to both of its callbacks, while the amplitude and the ready count are shared
// through Player.
constexpr std::uint32_t kRate = 48000;

struct Player {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::string sink;
    float amplitude = 0.25f;
    double frequency = 440.0;
    std::vector<pa_stream*> streams;
    int readyCount = 0;
};

struct Voice {
    Player* player;
    double frequency = 440.0;
    double phase = 0;
};

// Fills the whole request: 9600 bytes are 1200 stereo float frames. The phase is kept in the
// voice, so the sine runs on without a jump from one request to the next.
void onWrite(pa_stream* stream, size_t bytes, void* data) {
    auto* voice = static_cast<Voice*>(data);
    const size_t frames = bytes / (2 * sizeof(float));
    std::vector<float> samples(frames * 2);
    const double step = 2.0 * M_PI * voice->frequency / kRate;
    for (size_t i = 0; i < frames; ++i) {
        const float value = voice->player->amplitude * static_cast<float>(std::sin(voice->phase));
        samples[2 * i] = value;
        samples[2 * i + 1] = value;
        voice->phase = std::fmod(voice->phase + step, 2.0 * M_PI);
    }
    // With no free callback the library copies the data, so the local vector may go when this
    // returns.
    pa_stream_write(stream, samples.data(), frames * 2 * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
}

void onStreamState(pa_stream* stream, void* data) {
    auto* player = static_cast<Voice*>(data)->player;
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            // The count is not reset by "reopen": the first stream prints "ready 1" and its
            // replacement "ready 2".
            std::printf("ready %d\n", ++player->readyCount);
            // Standard output to a pipe is block-buffered, so without the flush a reader would
            // wait for the line.
            std::fflush(stdout);
            break;
        case PA_STREAM_FAILED:
            std::printf("failed\n");
            std::fflush(stdout);
            break;
        default:
            break;
    }
}

void onContextState(pa_context*, void* data) {
    // Main rereads the state itself after each wake-up, so no state is passed on.
    pa_threaded_mainloop_signal(static_cast<Player*>(data)->loop, 0);
}

// Opens a stream playing `frequency`; the mainloop lock is held. Its voice lives as long as the process.
void openStream(Player& player, double frequency) {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, kRate, 2};
    pa_stream* stream = pa_stream_new(player.context, "Pulse Player", &format, nullptr);
    auto* voice = new Voice{&player, frequency};
    pa_stream_set_state_callback(stream, onStreamState, voice);
    pa_stream_set_write_callback(stream, onWrite, voice);
    pa_buffer_attr attr{};
    // The value -1 leaves a field to the server's default; only tlength is chosen here.
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // 50 ms at 48000 frames of 8 bytes a second is 19200 bytes, or 2400 frames.
    attr.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(50000, &format));
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    // A null device lets the server pick the default sink.
    const char* device = player.sink == "-" ? nullptr : player.sink.c_str();
    pa_stream_connect_playback(stream, device, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr);
    player.streams.push_back(stream);
}

void closeStreams(Player& player) {
    for (pa_stream* stream : player.streams) {
        // The callbacks are detached first so that the disconnection calls neither of them for a
        // stream being given up.
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }
    player.streams.clear();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <sink name or -> <amplitude> <frequency>\n", argv[0]);
        return 2;
    }
    Player player;
    player.sink = argv[1];
    player.amplitude = std::strtof(argv[2], nullptr);
    player.frequency = std::strtod(argv[3], nullptr);
    player.loop = pa_threaded_mainloop_new();
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Pulse Player");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "org.example.PulsePlayer");
    player.context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(player.loop), "Pulse Player", props);
    pa_proplist_free(props);
    pa_context_set_state_callback(player.context, onContextState, &player);
    // Taken before the thread starts, so no context callback can run until main waits below.
    pa_threaded_mainloop_lock(player.loop);
    pa_threaded_mainloop_start(player.loop);
    pa_context_connect(player.context, nullptr, PA_CONTEXT_NOFLAGS, nullptr);
    while (true) {
        pa_context_state_t state = pa_context_get_state(player.context);
        if (state == PA_CONTEXT_READY) break;
        // A failed or terminated context will not become ready, so waiting on would hang.
        if (!PA_CONTEXT_IS_GOOD(state)) {
            std::printf("no-server\n");
            pa_threaded_mainloop_unlock(player.loop);
            return 1;
        }
        // Releases the lock while it sleeps and holds it again on return, which lets the mainloop
        // thread make progress.
        pa_threaded_mainloop_wait(player.loop);
    }
    openStream(player, player.frequency);
    pa_threaded_mainloop_unlock(player.loop);

    std::string line;
    // The end of the input ends the player just as "quit" does; unknown lines are ignored.
    while (std::getline(std::cin, line) && line != "quit") {
        pa_threaded_mainloop_lock(player.loop);
        if (line == "reopen") {
            // This closes the streams opened by "second" too, and only one at the base frequency
            // comes back.
            closeStreams(player);
            openStream(player, player.frequency);
        } else if (line == "second") {
            // A base of 440 Hz gives 660 Hz, so the two streams can be told apart by pitch.
            openStream(player, player.frequency * 1.5);
        }
        pa_threaded_mainloop_unlock(player.loop);
    }
    pa_threaded_mainloop_lock(player.loop);
    closeStreams(player);
    pa_context_disconnect(player.context);
    pa_threaded_mainloop_unlock(player.loop);
    // Must be called without the lock: it waits for the mainloop thread, which needs the lock to
    // finish.
    pa_threaded_mainloop_stop(player.loop);
    return 0;
}
