// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/pipewire_stream.h"

#include <pipewire/pipewire.h>
#include <spa/debug/types.h>
#include <spa/node/io.h>
#include <spa/param/audio/format-utils.h>
#include <spa/param/audio/type-info.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/pipewire/pipewire_graph.h"

namespace sorvane {

// Wraps one PipeWire stream, capture or playback, that carries interleaved 32-bit float audio.
// create connects it inactive and waits for it to settle; setActive then lets cycles run, and each
// one calls the installed capture procedure or render callback on the data thread. A capture
// stream with a follower also triggers that playback stream at the end of its own cycle. The loop
// side and the data thread share atomic pointers and flags, and clearing a pointer waits for the
// running callback to end, so what it pointed to can then be released.
struct PipeWireStream::Hooks {
    spa_hook listener{};
    pw_stream_events events{};

    static void onProcess(void* data) {
        auto* self = static_cast<PipeWireStream*>(data);
        if (self->direction_ == Direction::capture) {
            self->processCapture();
        } else {
            self->processPlayback();
        }
    }

    static void onStateChanged(void* data, pw_stream_state oldState, pw_stream_state state, const char* error) {
        (void)oldState;
        (void)error;
        auto* self = static_cast<PipeWireStream*>(data);
        // Only entering or leaving streaming counts: paused to streaming calls the handler,
        // connecting to paused does not.
        const bool changed = (state == PW_STREAM_STATE_STREAMING) != (self->state_ == PW_STREAM_STATE_STREAMING);
        self->state_ = state;
        // A capture cycle on the data thread reads this atomic copy before it triggers the stream;
        // state_ itself stays on the loop side.
        self->streaming_.store(state == PW_STREAM_STATE_STREAMING, std::memory_order_release);
        if (changed && self->stateHandler_) self->stateHandler_();
        pw_thread_loop_signal(self->graph_->threadLoop(), false);
    }

    // On the loop thread: the server hands the stream its driver's position whenever it moves the
    // stream to another driver.
    static void onIoChanged(void* data, std::uint32_t id, void* area, std::uint32_t size) {
        if (id != SPA_IO_Position) return;
        auto* self = static_cast<PipeWireStream*>(data);
        // A missing or too small area leaves no position, so driverId reports none instead of
        // reading past the area.
        self->position_ =
            area != nullptr && size >= sizeof(spa_io_position) ? static_cast<spa_io_position*>(area) : nullptr;
        if (self->stateHandler_) self->stateHandler_();
    }
};

namespace {

// A name that SPA does not know becomes the unknown position instead of failing the stream.
std::uint32_t channelPosition(const std::string& name) {
    std::uint32_t id = spa_debug_type_find_type_short(spa_type_audio_channel, name.c_str());
    return id == SPA_ID_INVALID ? static_cast<std::uint32_t>(SPA_AUDIO_CHANNEL_UNKNOWN) : id;
}

}  // namespace

// On any failure after the object is made, returning destroys it, and the destructor undoes
// whatever was set up by then. Zero channels, too many channels or a zero rate give paramError
// before anything is allocated.
HardwareResult<std::unique_ptr<PipeWireStream>> PipeWireStream::create(PipeWireGraph& graph, const Config& config,
                                                                       std::chrono::milliseconds timeout) {
    using Result = HardwareResult<std::unique_ptr<PipeWireStream>>;
    if (!graph.isConnected()) return Result::failure(hardware_status::notRunning);
    if (config.channels == 0 || config.channels > SPA_AUDIO_MAX_CHANNELS || config.rate == 0) {
        return Result::failure(hardware_status::paramError);
    }
    std::unique_ptr<PipeWireStream> self(new PipeWireStream());
    self->graph_ = &graph;
    self->direction_ = config.direction;
    self->channels_ = config.channels;
    self->hooks_ = std::make_unique<Hooks>();
    // Both lists point into this same object, so it must keep its address; it lives on the heap
    // and only its unique_ptr moves. One buffer is enough because the channels are interleaved.
    self->captureList_ = AudioBufferList{1, &self->captureBuffer_};
    self->renderList_ = AudioBufferList{1, &self->renderBuffer_};

    pw_properties* props = pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", nullptr);
    pw_properties_set(props, PW_KEY_MEDIA_CATEGORY, config.direction == Direction::capture ? "Capture" : "Playback");
    // Applied after the defaults above, so a configured media type or category replaces them.
    for (const auto& [key, value] : config.props) pw_properties_set(props, key.c_str(), value.c_str());
    std::string name = config.props.count(PW_KEY_NODE_NAME) ? config.props.at(PW_KEY_NODE_NAME) : "zephra";
    pw_core* core = graph.core();
    if (config.ownConnection) {
        self->core_ = pw_context_connect(pw_core_get_context(graph.core()), nullptr, 0);
        if (self->core_ == nullptr) {
            // The properties are still owned here; from pw_stream_new on they belong to the
            // stream, so later failures do not free them.
            pw_properties_free(props);
            return Result::failure(hardware_status::notRunning);
        }
        core = self->core_;
    }
    self->stream_ = pw_stream_new(core, name.c_str(), props);
    if (self->stream_ == nullptr) return Result::failure(hardware_status::unspecified);

    self->hooks_->events.version = PW_VERSION_STREAM_EVENTS;
    self->hooks_->events.process = &Hooks::onProcess;
    self->hooks_->events.state_changed = &Hooks::onStateChanged;
    self->hooks_->events.io_changed = &Hooks::onIoChanged;
    pw_stream_add_listener(self->stream_, &self->hooks_->listener, &self->hooks_->events, self.get());

    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32;
    info.channels = config.channels;
    info.rate = config.rate;
    // Positions are used only when there is exactly one per channel: two names for two channels
    // are applied, one name for two channels makes the stream unpositioned.
    if (config.positions.size() == config.channels) {
        for (std::uint32_t c = 0; c < config.channels; ++c) info.position[c] = channelPosition(config.positions[c]);
    } else {
        info.flags |= SPA_AUDIO_FLAG_UNPOSITIONED;
    }
    std::uint8_t buffer[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(buffer, sizeof(buffer));
    // A single fixed format is offered, and the process callbacks rely on it: they compute with
    // four bytes per sample and channels_.
    const spa_pod* params[1] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};

    // Inactive lets the stream settle in paused without running cycles before the caller has
    // installed its callbacks. Mapped buffers give the callbacks data pointers they can use
    // directly.
    auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                              PW_STREAM_FLAG_RT_PROCESS | PW_STREAM_FLAG_INACTIVE);
    // Such a stream waits for pw_stream_trigger_process, which a capture stream calls on its
    // follower.
    if (config.triggered && config.direction == Direction::playback) {
        flags = static_cast<pw_stream_flags>(flags | PW_STREAM_FLAG_TRIGGER);
    }
    int res = pw_stream_connect(self->stream_,
                                config.direction == Direction::capture ? PW_DIRECTION_INPUT : PW_DIRECTION_OUTPUT,
                                PW_ID_ANY, flags, params, 1);
    if (res < 0) return Result::failure(hardware_status::illegalOperation);

    PipeWireStream* raw = self.get();
    bool settled =
        graph.waitFor([raw] { return raw->state_ == PW_STREAM_STATE_ERROR || raw->state_ >= PW_STREAM_STATE_PAUSED; },
                      timeout * PipeWireGraph::kCreationTimeouts);
    // Checked before the stream's own state, so a lost connection is reported as notRunning even
    // if the stream failed with it.
    if (!graph.isConnected()) return Result::failure(hardware_status::notRunning);
    if (!settled || raw->state_ == PW_STREAM_STATE_ERROR) return Result::failure(hardware_status::illegalOperation);
    return Result::success(std::move(self));
}

// The listener goes before the stream so that destroying it sends no events into this object, and
// an own connection is closed only after the stream made on it. A capture stream that has this one
// as follower must drop it first.
PipeWireStream::~PipeWireStream() {
    procedure_.store(nullptr, std::memory_order_seq_cst);
    render_.store(nullptr, std::memory_order_seq_cst);
    follower_.store(nullptr, std::memory_order_seq_cst);
    if (stream_ != nullptr) {
        spa_hook_remove(&hooks_->listener);
        pw_stream_destroy(stream_);
    }
    if (core_ != nullptr) pw_core_disconnect(core_);
}

std::optional<std::uint32_t> PipeWireStream::driverId() const {
    if (position_ == nullptr) return std::nullopt;
    return position_->clock.id;
}

// A callback raises the flag before it loads its pointer, and a setter stores null before it reads
// the flag. With sequentially consistent order, either the callback sees null or this loop sees
// the flag. Calling it from inside the callback would spin forever.
void PipeWireStream::waitUntilIdle() {
    while (inCallback_.load(std::memory_order_seq_cst)) std::this_thread::yield();
}

// The procedure is kept by pointer and must live until a call with null returns. Swapping one
// procedure for another does not wait.
void PipeWireStream::setCaptureProcedure(const IOProcedure* procedure) {
    procedure_.store(procedure, std::memory_order_seq_cst);
    if (procedure == nullptr) waitUntilIdle();
}

void PipeWireStream::setRenderCallback(const RenderCallback* callback) {
    render_.store(callback, std::memory_order_seq_cst);
    if (callback == nullptr) waitUntilIdle();
}

void PipeWireStream::setFollower(PipeWireStream* follower) {
    follower_.store(follower, std::memory_order_seq_cst);
    if (follower == nullptr) waitUntilIdle();
}

// Success means only that the request was accepted; reaching streaming is reported later through
// onStateChanged.
HardwareStatus PipeWireStream::setActive(bool active) {
    if (!graph_->isConnected()) return hardware_status::notRunning;
    return pw_stream_set_active(stream_, active) < 0 ? hardware_status::illegalOperation : hardware_status::noError;
}

// Real-time: no allocation, lock or logging below.
void PipeWireStream::processCapture() {
    inCallback_.store(true, std::memory_order_seq_cst);
    PipeWireStream* follower = follower_.load(std::memory_order_seq_cst);
    // While holding, captured buffers are taken and returned without reaching the procedure. The
    // hold ends in the first capture cycle that finds the follower has run once.
    if (holding_.load(std::memory_order_relaxed) && follower != nullptr &&
        follower->hasRun_.load(std::memory_order_acquire)) {
        holding_.store(false, std::memory_order_relaxed);
    }
    if (pw_buffer* buffer = pw_stream_dequeue_buffer(stream_)) {
        spa_data& data = buffer->buffer->datas[0];
        const IOProcedure* procedure =
            holding_.load(std::memory_order_relaxed) ? nullptr : procedure_.load(std::memory_order_seq_cst);
        if (procedure != nullptr && data.data != nullptr && data.chunk != nullptr) {
            // The offset is limited first so the subtraction cannot wrap. With maxsize 4096,
            // offset 1024 and size 4000, the procedure gets 3072 bytes.
            std::uint32_t offset = std::min(data.chunk->offset, data.maxsize);
            std::uint32_t size = std::min(data.chunk->size, data.maxsize - offset);
            captureBuffer_.numberChannels = channels_;
            captureBuffer_.dataByteSize = size;
            captureBuffer_.data = static_cast<std::uint8_t*>(data.data) + offset;
            (*procedure)(&captureList_, &emptyList_);
        }
        // Returned even when the procedure was skipped, or the stream would run out of buffers.
        pw_stream_queue_buffer(stream_, buffer);
    }
    // The follower reads what the procedure just wrote, in this same graph cycle. A stream that is
    // not streaming yet (or any more) has no buffers to run on: triggering it then crashes.
    if (follower != nullptr && follower->streaming_.load(std::memory_order_acquire)) {
        pw_stream_trigger_process(follower->stream_);
    }
    // Lowered only after the trigger, so setFollower(nullptr) also waits for a trigger in
    // progress.
    inCallback_.store(false, std::memory_order_release);
}

void PipeWireStream::processPlayback() {
    // Set before the buffer is checked, so even a cycle without one ends the capture stream's
    // hold.
    hasRun_.store(true, std::memory_order_release);
    pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
    if (buffer == nullptr) return;
    spa_data& data = buffer->buffer->datas[0];
    if (data.data == nullptr || data.chunk == nullptr) {
        pw_stream_queue_buffer(stream_, buffer);
        return;
    }
    const std::uint32_t stride = 4 * channels_;
    // Two channels give a stride of 8, so 8192 bytes hold 1024 frames; a request for 256 lowers
    // that to 256, and a request of 0 fills the whole buffer.
    std::uint32_t frames = data.maxsize / stride;
    if (buffer->requested != 0) frames = std::min<std::uint32_t>(frames, static_cast<std::uint32_t>(buffer->requested));

    inCallback_.store(true, std::memory_order_seq_cst);
    const RenderCallback* render = render_.load(std::memory_order_seq_cst);
    if (render != nullptr) {
        renderBuffer_.numberChannels = channels_;
        renderBuffer_.dataByteSize = frames * stride;
        renderBuffer_.data = data.data;
        (*render)(frames, &renderList_);
    }
    // While silenced, the render callback still runs and its output is overwritten afterwards.
    // With no callback, this keeps old buffer contents from being played.
    if (render == nullptr || silenced_.load(std::memory_order_acquire)) std::memset(data.data, 0, frames * stride);
    inCallback_.store(false, std::memory_order_release);
    // Unlike hasRun_, this counts only cycles that had a usable buffer.
    cycles_.fetch_add(1, std::memory_order_acq_rel);

    data.chunk->offset = 0;
    data.chunk->stride = static_cast<std::int32_t>(stride);
    data.chunk->size = frames * stride;
    pw_stream_queue_buffer(stream_, buffer);
}

}  // namespace sorvane
