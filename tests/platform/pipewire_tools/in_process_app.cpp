// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/in_process_app.h"

#include <cmath>

#include "platform/pipewire/pipewire_graph.h"
#include "platform/pipewire/pipewire_stream.h"

namespace sorvane::testing_tools {

// Plays sines through playback streams that share one graph connection. Each openStream call makes
// a heap-held voice with its oscillator state, render callback and stream, and appends it to
// voices_; its index there is the number that setPlaying and closeStream take. Stream calls are
// made between the graph's lock and unlock.
struct InProcessApp::Voice {
    float amplitude = 0;
    double phase = 0;
    double step = 0;
    RenderCallback render;
    // Declared after render, so it is destroyed first: the stream holds a pointer to that
    // callback.
    std::unique_ptr<PipeWireStream> stream;
};

InProcessApp::InProcessApp() {
    auto graph = PipeWireGraph::connect(std::chrono::seconds(2));
    if (graph.ok()) graph_ = std::move(*graph.value);
}

InProcessApp::~InProcessApp() {
    if (!graph_) return;
    // Streams must go under the lock and while graph_ still exists, so they are not left to the
    // members' own destruction.
    graph_->lock();
    voices_.clear();
    graph_->unlock();
}

HardwareStatus InProcessApp::openStream(const std::string& target, float amplitude, double frequency,
                                        const std::string& applicationId) {
    if (!graph_) return hardware_status::notRunning;
    auto voice = std::make_unique<Voice>();
    voice->amplitude = amplitude;
    // Phase advance per frame in radians: 440 Hz gives 2 * pi * 440 / 48000, about 0.0576.
    voice->step = 2.0 * M_PI * frequency / 48000.0;
    // The voice's heap address stays the same when its unique_ptr moves into voices_, so the
    // callback may keep this pointer.
    Voice* raw = voice.get();
    voice->render = [raw](std::uint32_t frames, AudioBufferList* data) -> HardwareStatus {
        auto* samples = static_cast<float*>(data->buffers[0].data);
        for (std::uint32_t i = 0; i < frames; ++i) {
            float value = raw->amplitude * static_cast<float>(std::sin(raw->phase));
            raw->phase = std::fmod(raw->phase + raw->step, 2.0 * M_PI);
            samples[2 * i] = value;
            samples[2 * i + 1] = value;
        }
        return 0;
    };
    PipeWireStream::Config config;
    config.direction = PipeWireStream::Direction::playback;
    config.channels = 2;
    config.rate = 48000;
    config.positions = {"FL", "FR"};
    config.props = {{"node.name", "test.app." + applicationId + "." + std::to_string(voices_.size())},
                    {"application.id", applicationId},
                    {"target.object", target}};
    graph_->lock();
    auto stream = PipeWireStream::create(*graph_, config, std::chrono::seconds(2));
    if (stream.ok()) {
        voice->stream = std::move(*stream.value);
        voice->stream->setRenderCallback(&voice->render);
        // A stream that does not start shows in what the test hears at the speakers.
        static_cast<void>(voice->stream->setActive(true));
        voices_.push_back(std::move(voice));
    }
    graph_->unlock();
    return stream.status;
}

HardwareStatus InProcessApp::setPlaying(std::size_t stream, bool playing) {
    if (!graph_ || stream >= voices_.size()) return hardware_status::paramError;
    graph_->lock();
    HardwareStatus status = voices_[stream]->stream->setActive(playing);
    graph_->unlock();
    return status;
}

HardwareStatus InProcessApp::closeStream(std::size_t stream) {
    if (!graph_ || stream >= voices_.size() || !voices_[stream]->stream) return hardware_status::paramError;
    graph_->lock();
    // The emptied voice stays in voices_, so the indices of the other streams do not shift.
    voices_[stream]->stream.reset();
    graph_->unlock();
    return hardware_status::noError;
}

}  // namespace sorvane::testing_tools
