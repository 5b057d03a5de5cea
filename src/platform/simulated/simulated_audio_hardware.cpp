// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/simulated/simulated_audio_hardware.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace sorvane {

namespace {

using Status = HardwareStatus;
namespace hs = hardware_status;
// setOutputUnitStreamFormat returns this for a format it refuses, while a unit id it does not know
// gives badObject.
constexpr Status kFormatNotSupported = -10868;

AudioStreamFormat floatFormat(double rate, std::uint32_t channels) {
    return AudioStreamFormat::interleavedFloat32(rate, channels);
}

// Counts IO cycles of one device and lets a test wait for them.
struct CycleCounter {
    std::mutex mutex;
    std::condition_variable changed;
    // Grows by one per finished job cycle and is never reset. Impl keeps a device's counter across
    // stops and restarts, so a wait has to be measured from the current value, as waitForCycles
    // does.
    std::uint64_t count = 0;

    // The count changes under the mutex, so a waiter that has just tested its condition cannot
    // miss the change. The lock ends before notify_all, so a woken waiter does not run straight
    // into a mutex that is still held.
    void bump() {
        {
            std::lock_guard lock(mutex);
            ++count;
        }
        changed.notify_all();
    }
    std::uint64_t current() {
        std::lock_guard lock(mutex);
        return count;
    }
    // The target is an absolute count. The predicate covers a target that was already reached as
    // well as spurious wakeups. When the count stays short for 20 seconds the result is false, so
    // a device that runs no cycles makes the wait fail rather than hang.
    bool waitUntil(std::uint64_t target) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return count >= target; });
    }
};

// What an output device received.
struct Recorder {
    std::mutex mutex;
    std::vector<float> samples;
    std::uint32_t channels = 0;
    // Set once by addDevice, before a job can share the recorder. prepare multiplies it by the
    // channel count: 48000 frames of 2 channels reserve room for 96000 samples.
    std::size_t capacityFrames = 0;

    // Runs when an output unit starts, before its IO thread exists, so the allocation happens
    // outside the IO cycles. With an unchanged channel count the earlier samples stay and a
    // restarted unit appends to them. A new count clears them, because interleaved frames of two
    // widths cannot be told apart in one vector.
    void prepare(std::uint32_t newChannels) {
        std::lock_guard lock(mutex);
        if (channels != newChannels) {
            samples.clear();
            channels = newChannels;
        }
        samples.reserve(capacityFrames * channels);
    }
    // Never allocates: samples beyond the reserved capacity are not recorded.
    void append(const float* data, std::size_t count) {
        std::lock_guard lock(mutex);
        // Room comes from the vector's actual capacity, which may exceed the amount reserved. With
        // capacity 1000 and 900 samples stored, an append of 256 keeps the first 100 and drops
        // 156. Clearing a vector keeps its capacity, so recording resumes after clearRecording
        // without a new reserve.
        std::size_t room = samples.capacity() - samples.size();
        samples.insert(samples.end(), data, data + std::min(room, count));
    }
};

// Two hooks that run directly before and after an audio callback, on the thread that makes the
// callback. Either may be empty; the checks matter because calling an empty std::function throws.
struct Probe {
    std::function<void()> before;
    std::function<void()> after;
    void enter() const {
        if (before) before();
    }
    void leave() const {
        if (after) after();
    }
};

// One started IO procedure of an aggregate device: generates the tapped signal and calls it.
struct CaptureJob {
    // Copied from the aggregate when the device starts, like the signals and the probe below. A
    // cycle therefore reads no state of Impl and runs without its mutex.
    IOProcedure procedure;
    std::vector<SimulatedAudioHardware::Signal> signals;
    std::uint32_t channels = 2;
    // Chooses the layout handed to the procedure: true gives one mono buffer per channel, false a
    // single interleaved buffer.
    bool perChannel = false;
    Probe probe;
    std::shared_ptr<CycleCounter> counter;
    std::vector<float> samples;
    std::vector<AudioBuffer> buffers;
    // Frames generated so far by this job. Signals are asked for position + f, so the waveform
    // runs on without a jump from cycle to cycle, even when cycle sizes differ. A restarted device
    // gets a new job and begins at 0 again.
    std::uint64_t position = 0;

    // Only ever grows the sample storage, so after startDevice has called it with the buffer size,
    // cycles of that size leave both vectors' storage alone. A larger cycle driven by hand
    // reallocates here.
    void prepare(std::uint32_t frames) {
        if (samples.size() < std::size_t(frames) * channels) samples.assign(std::size_t(frames) * channels, 0.f);
        buffers.resize(perChannel ? channels : 1);
    }
    // One cycle: sums the signals sample by sample, lays them out, wraps them in a buffer list and
    // hands that to deliver. The job has no lock of its own, so two threads must not run the same
    // job at once.
    void run(std::uint32_t frames) {
        prepare(frames);
        for (std::uint32_t f = 0; f < frames; ++f) {
            for (std::uint32_t c = 0; c < channels; ++c) {
                float v = 0;
                // An empty signal counts as silence. The sum is not clipped, so two processes at
                // 0.8 give 1.6.
                for (const auto& s : signals) v += s ? s(position + f, c) : 0.f;
                // With 2 channels and 512 frames, frame 3 of channel 1 lands at 1 * 512 + 3 = 515
                // in the per-channel layout and at 3 * 2 + 1 = 7 in the interleaved one.
                std::size_t at = perChannel ? std::size_t(c) * frames + f : std::size_t(f) * channels + c;
                samples[at] = v;
            }
        }
        position += frames;
        if (perChannel) {
            // Sizes are in bytes at 4 per float: 512 frames make 2048 bytes in a mono buffer here,
            // and 4096 in the interleaved stereo buffer of the other branch. The pointers are set
            // anew in each cycle because prepare may have moved the storage.
            for (std::uint32_t c = 0; c < channels; ++c)
                buffers[c] = AudioBuffer{1, frames * 4, samples.data() + std::size_t(c) * frames};
        } else {
            buffers[0] = AudioBuffer{channels, frames * channels * 4, samples.data()};
        }
        AudioBufferList list{static_cast<std::uint32_t>(buffers.size()), buffers.data()};
        deliver(&list);
    }
    // Shared by run and by deliverInput, which passes a list of the test's own. The procedure sees
    // an output list with no buffers, since this job only captures. The probe encloses just the
    // procedure, not the signal generation before it.
    void deliver(const AudioBufferList* list) {
        AudioBufferList output{0, nullptr};
        probe.enter();
        procedure(list, &output);
        probe.leave();
        // Counted last, so a thread released by waitUntil knows that the procedure and the probe's
        // second hook have finished for that cycle.
        counter->bump();
    }
};

// One started output unit: asks the render callback for audio and records it on the device.
struct RenderJob {
    RenderCallback callback;
    std::uint32_t channels = 2;
    Probe probe;
    std::shared_ptr<CycleCounter> counter;
    // Shared with the device, so the job can go on recording even after removeDevice has erased
    // the device.
    std::shared_ptr<Recorder> recorder;
    std::vector<float> samples;

    void prepare(std::uint32_t frames) {
        if (samples.size() < std::size_t(frames) * channels) samples.assign(std::size_t(frames) * channels, 0.f);
    }
    // One cycle: marks the buffer, lets the callback fill it, then records it. As in CaptureJob,
    // the buffers have no lock, so one thread at a time may run a job.
    void run(std::uint32_t frames) {
        prepare(frames);
        std::size_t count = std::size_t(frames) * channels;
        // Samples the callback leaves untouched keep this marker and show up in the recording,
        // instead of passing for silence or for the previous cycle's audio. Only the first count
        // samples are filled, as the storage may be larger than this cycle.
        std::fill(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count),
                  SimulatedAudioHardware::kUnwrittenSample);
        AudioBuffer buffer{channels, static_cast<std::uint32_t>(count * 4), samples.data()};
        AudioBufferList list{1, &buffer};
        probe.enter();
        callback(frames, &list);
        probe.leave();
        // Records count samples from the job's own storage, whatever the callback did to the size
        // or data pointer in the buffer list.
        recorder->append(samples.data(), count);
        counter->bump();
    }
};

// A real IO thread: runs one cycle, then waits one buffer's worth of time.
class IOThread {
public:
    // The cycle starts running during construction, so whatever it uses must be ready by then. The
    // callers pass a lambda that holds a shared_ptr to the job, which keeps the job alive until
    // the thread has ended, even when its owner has already dropped it.
    IOThread(std::function<void()> cycle, double periodSeconds)
        : thread_([this, cycle = std::move(cycle), periodSeconds] {
              auto period = std::chrono::duration<double>(periodSeconds);
              while (!stop_.load(std::memory_order_acquire)) {
                  cycle();
                  // The sleep comes on top of the time the cycle took, so cycles are at least one
                  // buffer apart: 512 frames at 48000 Hz give about 10.7 ms. The simulated device
                  // thus runs a little slower than real time, and tests should wait for cycles
                  // rather than for elapsed time.
                  std::this_thread::sleep_for(period);
              }
          }) {}
    // Lets a running cycle and its sleep finish, so it can block for about a buffer's time plus
    // the callback. It must not run on the IO thread itself, which cannot join itself, nor under
    // Impl's mutex, which the callback may be waiting for.
    ~IOThread() {
        stop_.store(true, std::memory_order_release);
        thread_.join();
    }

private:
    // Declared before thread_ because members are initialized in order: the thread reads this flag
    // as soon as it starts.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

// The whole simulated world behind the public class. Public methods lock the mutex, look objects
// up by id and change these maps. Starting a device or unit copies what its cycles need into a
// job, which then runs apart from the maps; this is why later changes to signals, sizes or formats
// reach the audio only at the next start.
struct SimulatedAudioHardware::Impl {
    struct Process {
        ProcessSetup setup;
        std::optional<std::string> name;
    };
    struct Device {
        DeviceSetup setup;
        std::vector<AudioObjectId> streams;
        std::uint32_t bufferFrameSize = 512;
        std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    };
    struct Stream {
        AudioObjectId device = 0;
        std::uint32_t channels = 0;
    };
    struct Tap {
        ProcessTapDescription description;
        std::string uid;
        AudioStreamFormat format;
    };
    // An entry exists exactly while its procedure is started. The thread is null when manualIO is
    // set, and the job then runs only through runCaptureCycle and deliverInput.
    struct RunningCapture {
        std::shared_ptr<CaptureJob> job;
        std::unique_ptr<IOThread> thread;
    };
    struct Aggregate {
        AggregateDeviceDescription description;
        std::uint32_t bufferFrameSize = 512;
        FrameSizeRange range{14, 4096};
        // Rate of the tap listed last in the description, or 48000 without taps. It sets the pace
        // of the IO thread.
        double sampleRate = 48000;
        std::map<IOProcId, IOProcedure> procedures;
        std::map<IOProcId, RunningCapture> running;
    };
    struct Unit {
        AudioObjectId device = 0;
        std::optional<AudioStreamFormat> format;
        RenderCallback callback;
        std::uint32_t maximumFrames = 4096;
        bool initialized = false;
        // Non-null means the unit is started, in manual mode too, where thread stays null.
        std::shared_ptr<RenderJob> job;
        std::unique_ptr<IOThread> thread;
    };
    struct Listener {
        AudioObjectId object;
        HardwareProperty property;
        ListenerQueue queue;
        // Held by shared pointer so that a notification already queued keeps the listener alive
        // after its removal, and so that removal can find it by pointer identity.
        std::shared_ptr<const PropertyListener> listener;
    };
    struct Fault {
        Call call;
        Status status;
        AudioObjectId object;
        // Matches left before the fault disappears. A fault added with 0 or less is never used up
        // and stays until clearFaults.
        int remaining;
    };

    bool manualIO = false;
    bool perChannelCapture = false;
    // Guards the members of Impl. Where a recorder's mutex is needed as well, this one is taken
    // first. It is released before callbacks or listener queues run and before IO threads are
    // joined, so those may call back into this class.
    mutable std::mutex mutex;
    // One counter serves processes, devices, streams, taps, aggregates, IO procedures and units,
    // so no two of them share an id. It starts above 0, which stands for "no device" in
    // defaultDevice and in Unit.
    std::uint64_t nextId = 100;
    int tapSerial = 0;
    std::map<AudioObjectId, Process> processes;
    std::map<AudioObjectId, Device> devices;
    std::map<AudioObjectId, Stream> streams;
    std::map<AudioObjectId, Tap> taps;
    std::map<AudioObjectId, Aggregate> aggregates;
    std::map<OutputUnitId, Unit> units;
    // Entries are made on demand and never erased, so a test can fetch a device's counter before
    // the device has started.
    std::map<AudioObjectId, std::shared_ptr<CycleCounter>> counters;
    AudioObjectId defaultDevice = 0;
    std::vector<Listener> listeners;
    std::vector<Fault> faults;
    std::vector<std::string> log;
    Probe probe;

    std::uint64_t newId() { return nextId++; }

    std::shared_ptr<CycleCounter> counter(AudioObjectId device) {
        auto& c = counters[device];
        if (!c) c = std::make_shared<CycleCounter>();
        return c;
    }

    // Logs the call and answers whether a fault is injected for it.
    std::optional<Status> enter(Call call, std::optional<AudioObjectId> object = std::nullopt) {
        std::string entry = callName(call);
        if (object) entry += " " + std::to_string(*object);
        log.push_back(entry);
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (it->call != call) continue;
            // A fault set for one object does not match a call that passes no object, such as
            // createProcessTap; those need kAnyObject. When several faults match, the one added
            // first wins.
            if (it->object != kAnyObject && (!object || *object != it->object)) continue;
            // Copied before the erase below, which would invalidate the iterator. With times = 2
            // the first match leaves 1 and the second reaches 0 and removes the fault, so a third
            // call goes through.
            Status s = it->status;
            if (it->remaining > 0 && --it->remaining == 0) faults.erase(it);
            return s;
        }
        return std::nullopt;
    }

    template <typename T>
    static HardwareResult<T> faulted(Status s) {
        return HardwareResult<T>{s, std::nullopt};
    }

    // Channel count of a device's output stream, found by device UID and position. An unknown UID,
    // an index past the last stream and a stream with 0 channels all give nullopt, which
    // createProcessTap reports as badDevice.
    std::optional<std::uint32_t> streamChannels(const std::string& deviceUID, std::uint64_t index) const {
        for (const auto& [id, d] : devices) {
            if (d.setup.uid != deviceUID) continue;
            if (index >= d.streams.size()) return std::nullopt;
            std::uint32_t ch = streams.at(d.streams[index]).channels;
            return ch == 0 ? std::nullopt : std::optional<std::uint32_t>(ch);
        }
        return std::nullopt;
    }

    double deviceRate(const std::string& uid) const {
        for (const auto& [id, d] : devices)
            if (d.setup.uid == uid) return d.setup.sampleRate;
        return 48000;
    }

    // The pointer leads into the taps map, so it holds only until that tap is erased, and the
    // caller must keep the mutex while using it.
    const Tap* tapByUID(const std::string& uid) const {
        for (const auto& [id, t] : taps)
            if (t.uid == uid) return &t;
        return nullptr;
    }

    // Must be called without the mutex: joins the IO thread.
    static void stopThread(std::unique_ptr<IOThread>& thread) { thread.reset(); }
};

// These names begin the entries of callLog, so renaming one changes what tests read there. The
// switch has no default, which lets compilers that check enum switches warn about a Call without a
// case; "?" remains for values outside the enum.
const char* SimulatedAudioHardware::callName(Call call) {
    switch (call) {
        case Call::processObjectList:
            return "processObjectList";
        case Call::processPID:
            return "processPID";
        case Call::processBundleID:
            return "processBundleID";
        case Call::processIsRunningOutput:
            return "processIsRunningOutput";
        case Call::deviceList:
            return "deviceList";
        case Call::defaultOutputDevice:
            return "defaultOutputDevice";
        case Call::translateUIDToDevice:
            return "translateUIDToDevice";
        case Call::deviceUID:
            return "deviceUID";
        case Call::objectName:
            return "objectName";
        case Call::deviceOutputStreams:
            return "deviceOutputStreams";
        case Call::streamVirtualFormat:
            return "streamVirtualFormat";
        case Call::bufferFrameSizeRange:
            return "bufferFrameSizeRange";
        case Call::setBufferFrameSize:
            return "setBufferFrameSize";
        case Call::bufferFrameSize:
            return "bufferFrameSize";
        case Call::addPropertyListener:
            return "addPropertyListener";
        case Call::removePropertyListener:
            return "removePropertyListener";
        case Call::createProcessTap:
            return "createProcessTap";
        case Call::destroyProcessTap:
            return "destroyProcessTap";
        case Call::tapUID:
            return "tapUID";
        case Call::tapFormat:
            return "tapFormat";
        case Call::createAggregateDevice:
            return "createAggregateDevice";
        case Call::destroyAggregateDevice:
            return "destroyAggregateDevice";
        case Call::createIOProc:
            return "createIOProc";
        case Call::destroyIOProc:
            return "destroyIOProc";
        case Call::startDevice:
            return "startDevice";
        case Call::stopDevice:
            return "stopDevice";
        case Call::hasOutputUnitComponent:
            return "hasOutputUnitComponent";
        case Call::newOutputUnit:
            return "newOutputUnit";
        case Call::setOutputUnitEnableIO:
            return "setOutputUnitEnableIO";
        case Call::setOutputUnitDevice:
            return "setOutputUnitDevice";
        case Call::setOutputUnitMaximumFramesPerSlice:
            return "setOutputUnitMaximumFramesPerSlice";
        case Call::setOutputUnitStreamFormat:
            return "setOutputUnitStreamFormat";
        case Call::setOutputUnitRenderCallback:
            return "setOutputUnitRenderCallback";
        case Call::initializeOutputUnit:
            return "initializeOutputUnit";
        case Call::startOutputUnit:
            return "startOutputUnit";
        case Call::stopOutputUnit:
            return "stopOutputUnit";
        case Call::uninitializeOutputUnit:
            return "uninitializeOutputUnit";
        case Call::disposeOutputUnit:
            return "disposeOutputUnit";
    }
    return "?";
}

SimulatedAudioHardware::SimulatedAudioHardware(bool manualIO) : impl_(std::make_unique<Impl>()) {
    impl_->manualIO = manualIO;
}

// Threads are moved out under the lock and joined after it. A callback in its last cycle may be
// inside a call that waits for the mutex, and joining while holding it would then never end. Null
// threads from manual mode or idle units do no harm in the vector.
SimulatedAudioHardware::~SimulatedAudioHardware() {
    std::vector<std::unique_ptr<IOThread>> threads;
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& [id, a] : impl_->aggregates)
            for (auto& [p, r] : a.running) threads.push_back(std::move(r.thread));
        for (auto& [id, u] : impl_->units) threads.push_back(std::move(u.thread));
    }
    threads.clear();
}

// --- The simulated world -------------------------------------------------------------------

AudioObjectId SimulatedAudioHardware::addProcess(ProcessSetup setup) {
    std::lock_guard lock(impl_->mutex);
    auto id = static_cast<AudioObjectId>(impl_->newId());
    impl_->processes[id] = Impl::Process{std::move(setup), std::nullopt};
    return id;
}

void SimulatedAudioHardware::removeProcess(AudioObjectId process) {
    std::lock_guard lock(impl_->mutex);
    impl_->processes.erase(process);
}

void SimulatedAudioHardware::setProcessName(AudioObjectId process, std::optional<std::string> name) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->processes.find(process);
    if (it != impl_->processes.end()) it->second.name = std::move(name);
}

void SimulatedAudioHardware::setProcessRunningOutput(AudioObjectId process, bool running) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->processes.find(process);
    if (it != impl_->processes.end()) it->second.setup.runningOutput = running;
}

AudioObjectId SimulatedAudioHardware::addDevice(DeviceSetup setup) {
    std::lock_guard lock(impl_->mutex);
    // The device takes its id before its streams do, so a first device with two streams gets 100
    // and the streams 101 and 102.
    auto id = static_cast<AudioObjectId>(impl_->newId());
    Impl::Device device;
    device.bufferFrameSize = setup.bufferFrameSize;
    device.recorder->capacityFrames = setup.recordCapacityFrames;
    for (auto channels : setup.outputStreamChannels) {
        auto streamId = static_cast<AudioObjectId>(impl_->newId());
        impl_->streams[streamId] = Impl::Stream{id, channels};
        device.streams.push_back(streamId);
    }
    // Moved last because the loop above still reads the stream list from setup.
    device.setup = std::move(setup);
    impl_->devices[id] = std::move(device);
    // The first device becomes the default, as does the next one added after the default was
    // removed.
    if (impl_->defaultDevice == 0) impl_->defaultDevice = id;
    return id;
}

// The streams go together with their device: streamVirtualFormat looks up a stream's device
// without checking, relying on each stream having one. Losing the default leaves 0, with no other
// device chosen in its place.
void SimulatedAudioHardware::removeDevice(AudioObjectId device) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->devices.find(device);
    if (it == impl_->devices.end()) return;
    for (auto s : it->second.streams) impl_->streams.erase(s);
    impl_->devices.erase(it);
    if (impl_->defaultDevice == device) impl_->defaultDevice = 0;
}

// Takes the id unchecked, so 0 or an unknown device can be made the default. Like the other
// changes to the simulated world, it tells no listener; the test calls notify for that.
void SimulatedAudioHardware::setDefaultOutputDevice(AudioObjectId device) {
    std::lock_guard lock(impl_->mutex);
    impl_->defaultDevice = device;
}

std::vector<AudioObjectId> SimulatedAudioHardware::streamsOf(AudioObjectId device) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->devices.find(device);
    return it == impl_->devices.end() ? std::vector<AudioObjectId>{} : it->second.streams;
}

// Listeners are copied under the lock and queued after it, so a queue that runs its work at once
// may add or remove listeners from inside the callback. A listener removed in between can still
// receive this notification.
void SimulatedAudioHardware::notify(AudioObjectId object, HardwareProperty property) {
    std::vector<Impl::Listener> matching;
    {
        std::lock_guard lock(impl_->mutex);
        for (const auto& l : impl_->listeners)
            if (l.object == object && l.property == property) matching.push_back(l);
    }
    for (const auto& l : matching) {
        auto listener = l.listener;
        l.queue([listener, object, property] { (*listener)(object, property); });
    }
}

// Counts registrations, not distinct listeners: one added twice counts as 2 until it has been
// removed twice.
std::size_t SimulatedAudioHardware::listenerCount(AudioObjectId object, HardwareProperty property) const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->listeners.begin(), impl_->listeners.end(), [&](auto& l) {
        return l.object == object && l.property == property;
    }));
}

// --- Fault injection and inspection ----------------------------------------------------------

void SimulatedAudioHardware::failCall(Call call, HardwareStatus status, AudioObjectId object, int times) {
    // Faults are kept in the order they were added, and enter uses the first that matches. Adding
    // a second fault for the same call thus takes effect only once the first is used up.
    std::lock_guard lock(impl_->mutex);
    impl_->faults.push_back(Impl::Fault{call, status, object, times});
}

void SimulatedAudioHardware::clearFaults() {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.clear();
}

std::vector<std::string> SimulatedAudioHardware::callLog() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

void SimulatedAudioHardware::clearCallLog() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

std::vector<AudioObjectId> SimulatedAudioHardware::liveTaps() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<AudioObjectId> ids;
    for (const auto& [id, t] : impl_->taps) ids.push_back(id);
    return ids;
}

std::optional<ProcessTapDescription> SimulatedAudioHardware::tapDescription(AudioObjectId tap) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->taps.find(tap);
    if (it == impl_->taps.end()) return std::nullopt;
    return it->second.description;
}

std::optional<std::string> SimulatedAudioHardware::tapUIDOf(AudioObjectId tap) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->taps.find(tap);
    if (it == impl_->taps.end()) return std::nullopt;
    return it->second.uid;
}

std::vector<AudioObjectId> SimulatedAudioHardware::liveAggregateDevices() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<AudioObjectId> ids;
    for (const auto& [id, a] : impl_->aggregates) ids.push_back(id);
    return ids;
}

std::optional<AggregateDeviceDescription> SimulatedAudioHardware::aggregateDescription(AudioObjectId device) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->aggregates.find(device);
    if (it == impl_->aggregates.end()) return std::nullopt;
    return it->second.description;
}

std::size_t SimulatedAudioHardware::liveIOProcCount() const {
    std::lock_guard lock(impl_->mutex);
    std::size_t n = 0;
    for (const auto& [id, a] : impl_->aggregates) n += a.procedures.size();
    return n;
}

std::size_t SimulatedAudioHardware::liveOutputUnitCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->units.size();
}

bool SimulatedAudioHardware::isProcessMuted(AudioObjectId process) const {
    std::lock_guard lock(impl_->mutex);
    for (const auto& [id, t] : impl_->taps) {
        const auto& d = t.description;
        if (d.muteBehavior == ProcessTapDescription::MuteBehavior::unmuted) continue;
        bool listed = std::find(d.processes.begin(), d.processes.end(), process) != d.processes.end();
        // A plain tap covers the processes it lists, an exclusive one those it does not. Listed in
        // a plain tap: true != false, muted. Listed in an exclusive tap: true != true, not muted.
        // Unlisted in an exclusive tap: false != true, muted. The tap need not be running for
        // this.
        if (listed != d.exclusive) return true;
    }
    return false;
}

// Answers with the first unit, in id order, that is set to the device and has a format; it need
// not be initialized or started.
std::optional<AudioStreamFormat> SimulatedAudioHardware::outputUnitFormat(AudioObjectId device) const {
    std::lock_guard lock(impl_->mutex);
    for (const auto& [id, u] : impl_->units)
        if (u.device == device && u.format) return u.format;
    return std::nullopt;
}

// Reads the size without going through enter, so unlike bufferFrameSize it leaves no log entry and
// meets no injected fault. Gives 0 for an id that is neither a device nor an aggregate.
std::uint32_t SimulatedAudioHardware::deviceBufferFrameSize(AudioObjectId device) const {
    std::lock_guard lock(impl_->mutex);
    if (auto it = impl_->devices.find(device); it != impl_->devices.end()) return it->second.bufferFrameSize;
    if (auto it = impl_->aggregates.find(device); it != impl_->aggregates.end()) return it->second.bufferFrameSize;
    return 0;
}

// The shared pointer keeps the recorder alive once Impl's mutex is released, so copying a long
// recording holds up only that device's append and not the other calls.
std::vector<float> SimulatedAudioHardware::recording(AudioObjectId device) const {
    std::shared_ptr<Recorder> recorder;
    {
        std::lock_guard lock(impl_->mutex);
        auto it = impl_->devices.find(device);
        if (it == impl_->devices.end()) return {};
        recorder = it->second.recorder;
    }
    std::lock_guard lock(recorder->mutex);
    return recorder->samples;
}

std::uint32_t SimulatedAudioHardware::recordingChannels(AudioObjectId device) const {
    std::shared_ptr<Recorder> recorder;
    {
        std::lock_guard lock(impl_->mutex);
        auto it = impl_->devices.find(device);
        if (it == impl_->devices.end()) return 0;
        recorder = it->second.recorder;
    }
    std::lock_guard lock(recorder->mutex);
    return recorder->channels;
}

void SimulatedAudioHardware::clearRecording(AudioObjectId device) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->devices.find(device);
    if (it == impl_->devices.end()) return;
    // Taken while Impl's mutex is held, the same order as in startOutputUnit. The channel count
    // stays, so recordingChannels still answers after clearing.
    std::lock_guard recordLock(it->second.recorder->mutex);
    it->second.recorder->samples.clear();
}

// --- Driving IO ------------------------------------------------------------------------------

bool SimulatedAudioHardware::waitForCycles(AudioObjectId device, std::uint64_t cycles) {
    std::shared_ptr<CycleCounter> counter;
    {
        std::lock_guard lock(impl_->mutex);
        counter = impl_->counter(device);
    }
    // Counts from now on, not from the start of the device. Every job on the device adds to the
    // same counter, so with two running procedures one round of IO advances it by 2. In manual
    // mode the cycles have to come from another thread while this one waits.
    return counter->waitUntil(counter->current() + cycles);
}

// Runs one cycle of each started procedure on the calling thread, with the mutex released so that
// a procedure may call this class. An unknown aggregate or one with nothing started is skipped
// silently, and the counter does not move.
void SimulatedAudioHardware::runCaptureCycle(AudioObjectId aggregate, std::uint32_t frames) {
    std::vector<std::shared_ptr<CaptureJob>> jobs;
    {
        std::lock_guard lock(impl_->mutex);
        auto it = impl_->aggregates.find(aggregate);
        if (it == impl_->aggregates.end()) return;
        for (auto& [p, r] : it->second.running) jobs.push_back(r.job);
    }
    for (auto& job : jobs) job->run(frames);
}

// Hands the test's own list to the started procedures exactly as given, bypassing the signals. The
// signal position does not advance, but the cycle still counts.
void SimulatedAudioHardware::deliverInput(AudioObjectId aggregate, const AudioBufferList* input) {
    std::vector<std::shared_ptr<CaptureJob>> jobs;
    {
        std::lock_guard lock(impl_->mutex);
        auto it = impl_->aggregates.find(aggregate);
        if (it == impl_->aggregates.end()) return;
        for (auto& [p, r] : it->second.running) jobs.push_back(r.job);
    }
    for (auto& job : jobs) job->deliver(input);
}

// Runs the started units of the device on the calling thread. The frame count is passed on as
// given; a unit's maximum frames per slice limits only the cycles of its IO thread.
void SimulatedAudioHardware::runRenderCycle(AudioObjectId device, std::uint32_t frames) {
    std::vector<std::shared_ptr<RenderJob>> jobs;
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& [id, u] : impl_->units)
            if (u.device == device && u.job) jobs.push_back(u.job);
    }
    for (auto& job : jobs) job->run(frames);
}

// Jobs copy the probe when they start, so it has no effect on devices and units that are already
// running.
void SimulatedAudioHardware::setCallbackProbe(std::function<void()> before, std::function<void()> after) {
    std::lock_guard lock(impl_->mutex);
    impl_->probe = Probe{std::move(before), std::move(after)};
}

void SimulatedAudioHardware::setCaptureDeliversBufferPerChannel(bool perChannel) {
    // Read when a device starts; a procedure that is already running keeps its layout.
    std::lock_guard lock(impl_->mutex);
    impl_->perChannelCapture = perChannel;
}

// --- Processes and devices ---------------------------------------------------------------------

HardwareResult<std::vector<AudioObjectId>> SimulatedAudioHardware::processObjectList() {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::processObjectList)) return Impl::faulted<std::vector<AudioObjectId>>(*f);
    std::vector<AudioObjectId> ids;
    for (const auto& [id, p] : impl_->processes) ids.push_back(id);
    return HardwareResult<std::vector<AudioObjectId>>::success(ids);
}

HardwareResult<std::int32_t> SimulatedAudioHardware::processPID(AudioObjectId process) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::processPID, process)) return Impl::faulted<std::int32_t>(*f);
    auto it = impl_->processes.find(process);
    if (it == impl_->processes.end()) return Impl::faulted<std::int32_t>(hs::badObject);
    return HardwareResult<std::int32_t>::success(it->second.setup.pid);
}

HardwareResult<std::string> SimulatedAudioHardware::processBundleID(AudioObjectId process) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::processBundleID, process)) return Impl::faulted<std::string>(*f);
    auto it = impl_->processes.find(process);
    if (it == impl_->processes.end()) return Impl::faulted<std::string>(hs::badObject);
    return HardwareResult<std::string>{hs::noError, it->second.setup.bundleID};
}

HardwareResult<bool> SimulatedAudioHardware::processIsRunningOutput(AudioObjectId process) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::processIsRunningOutput, process)) return Impl::faulted<bool>(*f);
    auto it = impl_->processes.find(process);
    if (it == impl_->processes.end()) return Impl::faulted<bool>(hs::badObject);
    return HardwareResult<bool>::success(it->second.setup.runningOutput);
}

HardwareResult<std::vector<AudioObjectId>> SimulatedAudioHardware::deviceList() {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::deviceList)) return Impl::faulted<std::vector<AudioObjectId>>(*f);
    std::vector<AudioObjectId> ids;
    for (const auto& [id, d] : impl_->devices) ids.push_back(id);
    return HardwareResult<std::vector<AudioObjectId>>::success(ids);
}

HardwareResult<AudioObjectId> SimulatedAudioHardware::defaultOutputDevice() {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::defaultOutputDevice)) return Impl::faulted<AudioObjectId>(*f);
    // No default device is a success with the value 0, not an error.
    return HardwareResult<AudioObjectId>::success(impl_->defaultDevice);
}

HardwareResult<AudioObjectId> SimulatedAudioHardware::translateUIDToDevice(const std::string& uid) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::translateUIDToDevice)) return Impl::faulted<AudioObjectId>(*f);
    for (const auto& [id, d] : impl_->devices)
        if (d.setup.uid == uid) return HardwareResult<AudioObjectId>::success(id);
    // An unknown UID is a successful answer with kAudioObjectUnknown, so callers must check the
    // value as well as the status. Aggregates are not searched.
    return HardwareResult<AudioObjectId>::success(kAudioObjectUnknown);
}

HardwareResult<std::string> SimulatedAudioHardware::deviceUID(AudioObjectId device) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::deviceUID, device)) return Impl::faulted<std::string>(*f);
    if (auto it = impl_->devices.find(device); it != impl_->devices.end())
        return HardwareResult<std::string>::success(it->second.setup.uid);
    if (auto it = impl_->aggregates.find(device); it != impl_->aggregates.end())
        return HardwareResult<std::string>::success(it->second.description.uid);
    return Impl::faulted<std::string>(hs::badDevice);
}

HardwareResult<std::string> SimulatedAudioHardware::objectName(AudioObjectId device) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::objectName, device)) return Impl::faulted<std::string>(*f);
    if (auto it = impl_->devices.find(device); it != impl_->devices.end())
        return HardwareResult<std::string>::success(it->second.setup.name);
    if (auto it = impl_->aggregates.find(device); it != impl_->aggregates.end())
        return HardwareResult<std::string>::success(it->second.description.name);
    // Built directly instead of through success because a process may have no name: the status is
    // then noError with an empty value. A process gets its name from setProcessName, as addProcess
    // leaves it unset.
    if (auto it = impl_->processes.find(device); it != impl_->processes.end())
        return HardwareResult<std::string>{hs::noError, it->second.name};
    return Impl::faulted<std::string>(hs::badObject);
}

HardwareResult<std::vector<AudioObjectId>> SimulatedAudioHardware::deviceOutputStreams(AudioObjectId device) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::deviceOutputStreams, device)) return Impl::faulted<std::vector<AudioObjectId>>(*f);
    if (auto it = impl_->devices.find(device); it != impl_->devices.end())
        return HardwareResult<std::vector<AudioObjectId>>::success(it->second.streams);
    // An aggregate exists but has no output streams here, so it answers with an empty list where
    // an unknown id gives badObject.
    if (impl_->aggregates.count(device)) return HardwareResult<std::vector<AudioObjectId>>::success({});
    return Impl::faulted<std::vector<AudioObjectId>>(hs::badObject);
}

HardwareResult<AudioStreamFormat> SimulatedAudioHardware::streamVirtualFormat(AudioObjectId stream) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::streamVirtualFormat, stream)) return Impl::faulted<AudioStreamFormat>(*f);
    auto it = impl_->streams.find(stream);
    if (it == impl_->streams.end()) return Impl::faulted<AudioStreamFormat>(hs::badObject);
    double rate = impl_->devices.at(it->second.device).setup.sampleRate;
    return HardwareResult<AudioStreamFormat>::success(floatFormat(rate, it->second.channels));
}

// --- IO buffer size --------------------------------------------------------------------------

HardwareResult<FrameSizeRange> SimulatedAudioHardware::bufferFrameSizeRange(AudioObjectId device) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::bufferFrameSizeRange, device)) return Impl::faulted<FrameSizeRange>(*f);
    if (auto it = impl_->devices.find(device); it != impl_->devices.end())
        return HardwareResult<FrameSizeRange>::success(it->second.setup.bufferFrameSizeRange);
    if (auto it = impl_->aggregates.find(device); it != impl_->aggregates.end())
        return HardwareResult<FrameSizeRange>::success(it->second.range);
    return Impl::faulted<FrameSizeRange>(hs::badObject);
}

HardwareStatus SimulatedAudioHardware::setBufferFrameSize(AudioObjectId device, std::uint32_t frames) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::setBufferFrameSize, device)) return *f;
    // Shared by devices and aggregates so both follow one rule. The limits are inclusive: with a
    // range of 14 to 4096, 14 and 4096 are taken and 13 is refused. A size of 0 is refused even
    // without a range. A running job keeps the size it started with.
    auto set = [&](std::uint32_t& size, const FrameSizeRange& range) {
        // A device that reports no usable range takes any size.
        bool hasRange = range.maximum > 0;
        if (frames < 1 || (hasRange && (frames < range.minimum || frames > range.maximum))) return hs::paramError;
        size = frames;
        return hs::noError;
    };
    if (auto it = impl_->devices.find(device); it != impl_->devices.end())
        return set(it->second.bufferFrameSize, it->second.setup.bufferFrameSizeRange);
    if (auto it = impl_->aggregates.find(device); it != impl_->aggregates.end())
        return set(it->second.bufferFrameSize, it->second.range);
    return hs::badObject;
}

HardwareResult<std::uint32_t> SimulatedAudioHardware::bufferFrameSize(AudioObjectId device) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::bufferFrameSize, device)) return Impl::faulted<std::uint32_t>(*f);
    if (auto it = impl_->devices.find(device); it != impl_->devices.end())
        return HardwareResult<std::uint32_t>::success(it->second.bufferFrameSize);
    if (auto it = impl_->aggregates.find(device); it != impl_->aggregates.end())
        return HardwareResult<std::uint32_t>::success(it->second.bufferFrameSize);
    return Impl::faulted<std::uint32_t>(hs::badObject);
}

// --- Listeners -----------------------------------------------------------------------------------

HardwareStatus SimulatedAudioHardware::addPropertyListener(AudioObjectId object, HardwareProperty property,
                                                           ListenerQueue queue,
                                                           std::shared_ptr<const PropertyListener> listener) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::addPropertyListener, object)) return *f;
    // The object id is not checked, so a listener can be registered for an object that does not
    // exist yet.
    if (!listener || !queue) return hs::paramError;
    impl_->listeners.push_back(Impl::Listener{object, property, std::move(queue), std::move(listener)});
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::removePropertyListener(AudioObjectId object, HardwareProperty property,
                                                              const std::shared_ptr<const PropertyListener>& listener) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::removePropertyListener, object)) return *f;
    auto& all = impl_->listeners;
    // Listeners are compared by pointer, so the caller must pass the same shared pointer it
    // registered; an equal copy is not found. One call removes one registration.
    auto it = std::find_if(all.begin(), all.end(), [&](const Impl::Listener& l) {
        return l.object == object && l.property == property && l.listener == listener;
    });
    if (it == all.end()) return hs::badObject;
    all.erase(it);
    return hs::noError;
}

// --- Taps and aggregate devices -----------------------------------------------------------------

HardwareResult<AudioObjectId> SimulatedAudioHardware::createProcessTap(const ProcessTapDescription& description) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::createProcessTap)) return Impl::faulted<AudioObjectId>(*f);
    // One unknown process fails the whole call before a tap, a serial or an id is used up.
    for (auto p : description.processes)
        if (!impl_->processes.count(p)) return Impl::faulted<AudioObjectId>(hs::badObject);
    Impl::Tap tap;
    tap.description = description;
    // A tap on a device stream takes that stream's channels and the device's rate. Other taps are
    // stereo at the default device's rate, or at 48000 without a default. The format is fixed here
    // and does not follow a later change of the default.
    if (description.kind == ProcessTapDescription::Kind::deviceStream) {
        auto channels = impl_->streamChannels(description.deviceUID, description.streamIndex);
        if (!channels) return Impl::faulted<AudioObjectId>(hs::badDevice);
        tap.format = floatFormat(impl_->deviceRate(description.deviceUID), *channels);
    } else {
        auto def = impl_->devices.find(impl_->defaultDevice);
        tap.format = floatFormat(def == impl_->devices.end() ? 48000.0 : def->second.setup.sampleRate, 2);
    }
    char uid[40];
    // The serial is padded to 12 digits, which gives 36 characters and a terminator, within the 40
    // reserved. Numbers are not reused, so a tap made after another was destroyed still has a UID
    // of its own.
    std::snprintf(uid, sizeof uid, "5A5A0000-0000-4000-8000-%012d", ++impl_->tapSerial);
    tap.uid = uid;
    auto id = static_cast<AudioObjectId>(impl_->newId());
    impl_->taps[id] = std::move(tap);
    return HardwareResult<AudioObjectId>::success(id);
}

HardwareStatus SimulatedAudioHardware::destroyProcessTap(AudioObjectId tap) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::destroyProcessTap, tap)) return *f;
    // An aggregate that lists the tap is left as it is; startDevice passes over the missing tap
    // when it next builds a job.
    return impl_->taps.erase(tap) ? hs::noError : hs::badObject;
}

HardwareResult<std::string> SimulatedAudioHardware::tapUID(AudioObjectId tap) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::tapUID, tap)) return Impl::faulted<std::string>(*f);
    auto it = impl_->taps.find(tap);
    if (it == impl_->taps.end()) return Impl::faulted<std::string>(hs::badObject);
    return HardwareResult<std::string>::success(it->second.uid);
}

HardwareResult<AudioStreamFormat> SimulatedAudioHardware::tapFormat(AudioObjectId tap) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::tapFormat, tap)) return Impl::faulted<AudioStreamFormat>(*f);
    auto it = impl_->taps.find(tap);
    if (it == impl_->taps.end()) return Impl::faulted<AudioStreamFormat>(hs::badObject);
    return HardwareResult<AudioStreamFormat>::success(it->second.format);
}

HardwareResult<AudioObjectId>
SimulatedAudioHardware::createAggregateDevice(const AggregateDeviceDescription& description) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::createAggregateDevice)) return Impl::faulted<AudioObjectId>(*f);
    if (description.uid.empty()) return Impl::faulted<AudioObjectId>(hs::paramError);
    // UIDs must be unique among aggregates only; the UIDs of plain devices are not compared.
    for (const auto& [id, a] : impl_->aggregates)
        if (a.description.uid == description.uid) return Impl::faulted<AudioObjectId>(hs::illegalOperation);
    Impl::Aggregate aggregate;
    aggregate.description = description;
    // Taps are named by UID and must exist now. With several, the rate of the last one listed
    // stays in effect.
    for (const auto& entry : description.taps) {
        const auto* tap = impl_->tapByUID(entry.uid);
        if (!tap) return Impl::faulted<AudioObjectId>(hs::badObject);
        aggregate.sampleRate = tap->format.sampleRate;
    }
    auto id = static_cast<AudioObjectId>(impl_->newId());
    impl_->aggregates[id] = std::move(aggregate);
    return HardwareResult<AudioObjectId>::success(id);
}

HardwareStatus SimulatedAudioHardware::destroyAggregateDevice(AudioObjectId device) {
    std::vector<std::unique_ptr<IOThread>> threads;
    {
        std::lock_guard lock(impl_->mutex);
        if (auto f = impl_->enter(Call::destroyAggregateDevice, device)) return *f;
        auto it = impl_->aggregates.find(device);
        if (it == impl_->aggregates.end()) return hs::badDevice;
        // The threads leave the map before the aggregate is erased, so that they are joined by
        // threads.clear() below, once the mutex is released. When the call returns, no IO thread
        // of this aggregate is running.
        for (auto& [p, r] : it->second.running) threads.push_back(std::move(r.thread));
        impl_->aggregates.erase(it);
    }
    threads.clear();
    return hs::noError;
}

// --- IO procedures -------------------------------------------------------------------------------

HardwareResult<IOProcId> SimulatedAudioHardware::createIOProc(AudioObjectId device, IOProcedure procedure) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::createIOProc, device)) return Impl::faulted<IOProcId>(*f);
    // IO procedures belong to aggregates only; the id of a plain device gives badDevice here.
    auto it = impl_->aggregates.find(device);
    if (it == impl_->aggregates.end()) return Impl::faulted<IOProcId>(hs::badDevice);
    if (!procedure) return Impl::faulted<IOProcId>(hs::paramError);
    IOProcId id = impl_->newId();
    it->second.procedures[id] = std::move(procedure);
    return HardwareResult<IOProcId>::success(id);
}

HardwareStatus SimulatedAudioHardware::destroyIOProc(AudioObjectId device, IOProcId proc) {
    // Declared outside the locked block so that its destructor, which joins the thread, runs after
    // the mutex is released. stopDevice, stopOutputUnit and disposeOutputUnit rely on the same
    // order.
    std::unique_ptr<IOThread> thread;
    {
        std::lock_guard lock(impl_->mutex);
        if (auto f = impl_->enter(Call::destroyIOProc, device)) return *f;
        auto it = impl_->aggregates.find(device);
        if (it == impl_->aggregates.end()) return hs::badDevice;
        if (!it->second.procedures.erase(proc)) return hs::badObject;
        // Destroying a procedure that is still started stops it too, so no stopDevice call is
        // needed first.
        if (auto r = it->second.running.find(proc); r != it->second.running.end()) {
            thread = std::move(r->second.thread);
            it->second.running.erase(r);
        }
    }
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::startDevice(AudioObjectId device, IOProcId proc) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::startDevice, device)) return *f;
    auto it = impl_->aggregates.find(device);
    if (it == impl_->aggregates.end()) return hs::badDevice;
    auto& aggregate = it->second;
    auto procedure = aggregate.procedures.find(proc);
    if (procedure == aggregate.procedures.end()) return hs::badObject;
    // Starting twice succeeds and keeps the running job, with its position and settings.
    if (aggregate.running.count(proc)) return hs::noError;

    auto job = std::make_shared<CaptureJob>();
    job->procedure = procedure->second;
    job->perChannel = impl_->perChannelCapture;
    job->probe = impl_->probe;
    job->counter = impl_->counter(device);
    for (const auto& entry : aggregate.description.taps) {
        const auto* tap = impl_->tapByUID(entry.uid);
        // The tap may have been destroyed since the aggregate was made. Without taps or processes
        // the job has no signals and delivers silence, in stereo unless a tap sets the channels.
        if (!tap) continue;
        job->channels = tap->format.channelsPerFrame;
        for (auto p : tap->description.processes) {
            auto process = impl_->processes.find(p);
            // The signal is copied, so removing the process later does not silence a job that is
            // already running.
            if (process != impl_->processes.end()) job->signals.push_back(process->second.setup.signal);
        }
    }
    std::uint32_t frames = aggregate.bufferFrameSize;
    job->prepare(frames);
    Impl::RunningCapture running{job, nullptr};
    // The job was prepared above, before the thread can enter its first cycle. The thread gets its
    // own reference to the job and a fixed frame count; 480 frames at 48000 Hz make a period of 10
    // ms.
    if (!impl_->manualIO)
        running.thread = std::make_unique<IOThread>([job, frames] { job->run(frames); }, frames / aggregate.sampleRate);
    aggregate.running[proc] = std::move(running);
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::stopDevice(AudioObjectId device, IOProcId proc) {
    std::unique_ptr<IOThread> thread;
    {
        std::lock_guard lock(impl_->mutex);
        if (auto f = impl_->enter(Call::stopDevice, device)) return *f;
        auto it = impl_->aggregates.find(device);
        if (it == impl_->aggregates.end()) return hs::badDevice;
        auto r = it->second.running.find(proc);
        // Stopping a procedure that is not started succeeds, even for an id that was never
        // created, whereas startDevice answers badObject for such an id.
        if (r == it->second.running.end()) return hs::noError;
        thread = std::move(r->second.thread);
        it->second.running.erase(r);
    }
    return hs::noError;
}

// --- Output units --------------------------------------------------------------------------------

bool SimulatedAudioHardware::hasOutputUnitComponent() {
    std::lock_guard lock(impl_->mutex);
    auto f = impl_->enter(Call::hasOutputUnitComponent);
    // True unless a fault is injected; failCall with an error status simulates a system without
    // the component, and an injected noError still counts as present.
    return !f || *f == hs::noError;
}

HardwareResult<OutputUnitId> SimulatedAudioHardware::newOutputUnit() {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::newOutputUnit)) return Impl::faulted<OutputUnitId>(*f);
    OutputUnitId id = impl_->newId();
    impl_->units[id] = Impl::Unit{};
    return HardwareResult<OutputUnitId>::success(id);
}

HardwareStatus SimulatedAudioHardware::setOutputUnitEnableIO(OutputUnitId unit, AudioUnitScope, std::uint32_t, bool) {
    std::lock_guard lock(impl_->mutex);
    // The scope, bus and flag are not kept or logged. The call checks just that the unit exists,
    // so a test sees that it was made but not with which values.
    if (auto f = impl_->enter(Call::setOutputUnitEnableIO, static_cast<AudioObjectId>(unit))) return *f;
    return impl_->units.count(unit) ? hs::noError : hs::badObject;
}

HardwareStatus SimulatedAudioHardware::setOutputUnitDevice(OutputUnitId unit, AudioObjectId device) {
    std::lock_guard lock(impl_->mutex);
    // Logged and matched by the device id, unlike the other unit calls, which use the unit id. A
    // fault for this call must therefore name the device. The device must be one from addDevice,
    // not an aggregate.
    if (auto f = impl_->enter(Call::setOutputUnitDevice, device)) return *f;
    auto it = impl_->units.find(unit);
    if (it == impl_->units.end()) return hs::badObject;
    if (!impl_->devices.count(device)) return hs::badDevice;
    it->second.device = device;
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::setOutputUnitMaximumFramesPerSlice(OutputUnitId unit, std::uint32_t frames) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::setOutputUnitMaximumFramesPerSlice, static_cast<AudioObjectId>(unit))) return *f;
    auto it = impl_->units.find(unit);
    if (it == impl_->units.end()) return hs::badObject;
    it->second.maximumFrames = frames;
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::setOutputUnitStreamFormat(OutputUnitId unit, const AudioStreamFormat& format) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::setOutputUnitStreamFormat, static_cast<AudioObjectId>(unit))) return *f;
    auto it = impl_->units.find(unit);
    if (it == impl_->units.end()) return hs::badObject;
    // Takes interleaved 32-bit float only: bytes per frame must be 4 times the channels, so 8 for
    // stereo. The isfinite test turns away an infinite or NaN rate, since the IO thread's period
    // is computed by dividing by it.
    bool valid = format.formatId == AudioStreamFormat::kLinearPCM &&
                 (format.formatFlags & AudioStreamFormat::kFormatFlagIsFloat) && format.channelsPerFrame >= 1 &&
                 format.bitsPerChannel == 32 && format.bytesPerFrame == 4 * format.channelsPerFrame &&
                 std::isfinite(format.sampleRate) && format.sampleRate > 0;
    if (!valid) return kFormatNotSupported;
    it->second.format = format;
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::setOutputUnitRenderCallback(OutputUnitId unit, RenderCallback callback) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::setOutputUnitRenderCallback, static_cast<AudioObjectId>(unit))) return *f;
    auto it = impl_->units.find(unit);
    if (it == impl_->units.end()) return hs::badObject;
    it->second.callback = std::move(callback);
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::initializeOutputUnit(OutputUnitId unit) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::initializeOutputUnit, static_cast<AudioObjectId>(unit))) return *f;
    auto it = impl_->units.find(unit);
    if (it == impl_->units.end()) return hs::badObject;
    // Format and device must be set before this call. The callback is not needed until
    // startOutputUnit, which checks for it there.
    if (!it->second.format) return hs::paramError;
    if (it->second.device == 0 || !impl_->devices.count(it->second.device)) return hs::badDevice;
    it->second.initialized = true;
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::startOutputUnit(OutputUnitId unit) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::startOutputUnit, static_cast<AudioObjectId>(unit))) return *f;
    auto it = impl_->units.find(unit);
    if (it == impl_->units.end()) return hs::badObject;
    auto& u = it->second;
    // This check comes before the one for a running job, so a second start succeeds only while the
    // unit is still initialized.
    if (!u.initialized || !u.callback) return hs::illegalOperation;
    if (u.job) return hs::noError;
    auto& device = impl_->devices.at(u.device);
    auto job = std::make_shared<RenderJob>();
    job->callback = u.callback;
    job->channels = u.format->channelsPerFrame;
    job->probe = impl_->probe;
    job->counter = impl_->counter(u.device);
    job->recorder = device.recorder;
    job->recorder->prepare(job->channels);
    // The smaller of the two limits sets the cycle: a device buffer of 8192 with a maximum of 4096
    // gives cycles of 4096 frames. Both are read here, so later changes wait for the next start.
    std::uint32_t frames = std::min(device.bufferFrameSize, u.maximumFrames);
    // Reserves at least 8192 frames even when the cycles are shorter, so larger cycles from
    // runRenderCycle also run without allocating, up to that size.
    job->prepare(std::max<std::uint32_t>(frames, 8192));
    u.job = job;
    if (!impl_->manualIO)
        u.thread = std::make_unique<IOThread>([job, frames] { job->run(frames); }, frames / u.format->sampleRate);
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::stopOutputUnit(OutputUnitId unit) {
    std::unique_ptr<IOThread> thread;
    {
        std::lock_guard lock(impl_->mutex);
        if (auto f = impl_->enter(Call::stopOutputUnit, static_cast<AudioObjectId>(unit))) return *f;
        auto it = impl_->units.find(unit);
        if (it == impl_->units.end()) return hs::badObject;
        thread = std::move(it->second.thread);
        // Only drops the unit's reference; the thread moved out above holds its own until it has
        // been joined. The unit stays initialized and can be started again, and stopping an idle
        // unit succeeds.
        it->second.job.reset();
    }
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::uninitializeOutputUnit(OutputUnitId unit) {
    std::lock_guard lock(impl_->mutex);
    if (auto f = impl_->enter(Call::uninitializeOutputUnit, static_cast<AudioObjectId>(unit))) return *f;
    auto it = impl_->units.find(unit);
    if (it == impl_->units.end()) return hs::badObject;
    // Clears the flag alone. Device, format and callback stay set, so the unit can be initialized
    // again without repeating them; until then startOutputUnit gives illegalOperation.
    it->second.initialized = false;
    return hs::noError;
}

HardwareStatus SimulatedAudioHardware::disposeOutputUnit(OutputUnitId unit) {
    std::unique_ptr<IOThread> thread;
    {
        std::lock_guard lock(impl_->mutex);
        if (auto f = impl_->enter(Call::disposeOutputUnit, static_cast<AudioObjectId>(unit))) return *f;
        auto it = impl_->units.find(unit);
        if (it == impl_->units.end()) return hs::badObject;
        // A started unit is stopped as part of its disposal: the unit leaves the map first, and
        // its thread is joined when this function returns, after the mutex is released.
        thread = std::move(it->second.thread);
        impl_->units.erase(it);
    }
    return hs::noError;
}

}  // namespace sorvane
