// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio hardware layer: processes, output devices, process taps, aggregate devices, IO
// procedures and output units, as the audio engine uses them. Implemented on PipeWire and simulated in tests.
//
// Glossary: each term of this layer, and what it is on PipeWire (platform/pipewire/: the facade
// pipewire_audio_hardware, the tap router pipewire_tap_router for taps, pipewire_route_streams for
// aggregate devices, IO procedures and output units).
//   object id          a number the layer hands out from one sequence (0x100 on): per client or sink
//                      serial, per tap and per aggregate device; a restarted server's objects get new ones
//   process object     a client that has had a Stream/Output/Audio node and is still connected;
//                      clients of the PulseAudio compatibility server are told apart by their
//                      application.process.id
//   pid                pipewire.sec.pid of the client; application.process.id for PulseAudio clients
//   running output     one of the client's output stream nodes is running and not corked
//   bundle identifier  ApplicationIdentity (core/support): Flatpak app id, application.id, the
//                      desktop file that runs the binary, or the binary's name
//   output device      an Audio/Sink node (not one of our tap sinks); its UID is node.name, its name
//                      node.description
//   output stream      the sink's one stream of audio.channels channels in audio.position order
//   virtual format     interleaved 32-bit float at the graph rate (clock.force-rate, else clock.rate
//                      of the "settings" metadata, else 48000) with the sink's channels
//   default output     the sink named by default.audio.sink in the "default" metadata
//   process tap        a tap sink: a null sink of our client (node.name "com.sorvane.tap." + its name
//                      in lower case, '_' for any character but letters, digits, '.', '-' and '_', and
//                      ".2", ".3", ... while one of our taps has that name;
//                      node.description the tap's name) the process's output streams are moved into,
//                      also streams opened later (target.object in the "default" metadata, by node
//                      name); always private and muted, never exclusive; not of the Audio/Sink class,
//                      so never a default or fallback sink; marked virtual
//   tap UID, format    a UUID made at creation; the graph rate and the tap sink's channels
//   aggregate device   a monitor capture stream on the tap sink ("com.sorvane.aggregate." + tap UID)
//   IO procedure       the monitor capture stream's process callback
//   output unit        a playback stream to the device's node.name ("com.sorvane.output." + unit id);
//                      given its source device, run right after that capture in each cycle (the two
//                      share a clock group no other route joins)
//   drift compensation nothing to do: a route's capture and playback streams follow one driver
//   output unit component
//                      present while the server is connected
//   IO buffer size     node.latency of our own streams, as asked, else clock.force-quantum or
//                      clock.quantum; the range from clock.min/max-quantum
//   property listener  registry, node and metadata events on the PipeWire loop, handed to a queue
//   device is alive    the sink is still in the registry (and the server still connected)
//   not running        no connection to a server (until the layer has connected again)
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

// A 32-bit status: 0 is success, anything else a failure. Many are four-character codes.
using HardwareStatus = std::int32_t;

// Identifies a hardware object (process, device, stream, tap, aggregate device). 0 is none.
using AudioObjectId = std::uint32_t;

// Identifies a registered IO procedure of one device. Never 0 when valid.
using IOProcId = std::uint64_t;

// Identifies an output unit instance. Never 0 when valid.
using OutputUnitId = std::uint64_t;

inline constexpr AudioObjectId kAudioObjectUnknown = 0;
// The system object: owner of the process list, the device list and the default output device.
inline constexpr AudioObjectId kAudioSystemObject = 1;

// The status whose four bytes, most significant first, are the four characters of `code`.
constexpr HardwareStatus fourCharCode(const char (&code)[5]) {
    return static_cast<HardwareStatus>((static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                                       (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                                       (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                                       static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])));
}

// Status codes the layer reports. Implementations map their own failures onto these.
namespace hardware_status {
inline constexpr HardwareStatus noError = 0;
inline constexpr HardwareStatus paramError = -50;                         // bad argument
inline constexpr HardwareStatus illegalOperation = fourCharCode("nope");  // refused (also: capture not permitted)
inline constexpr HardwareStatus unspecified = fourCharCode("what");       // unclassified failure
inline constexpr HardwareStatus unknownProperty = fourCharCode("who?");   // object lacks the property
inline constexpr HardwareStatus badPropertySize = fourCharCode("!siz");
inline constexpr HardwareStatus badObject = fourCharCode("!obj");  // no such object (any kind)
inline constexpr HardwareStatus badDevice = fourCharCode("!dev");  // no such device, or it vanished
inline constexpr HardwareStatus badStream = fourCharCode("!str");
inline constexpr HardwareStatus unsupportedOperation = fourCharCode("unop");
inline constexpr HardwareStatus notRunning = fourCharCode("stop");         // device or server not running
inline constexpr HardwareStatus componentNotFound = fourCharCode("!cmp");  // no output unit component
}  // namespace hardware_status

// Result of a query: the status and, on success, the value. A status of 0 with no value means
// the call succeeded but returned nothing (for example a null string reference).
template <typename T>
struct [[nodiscard]] HardwareResult {
    HardwareStatus status = hardware_status::noError;
    std::optional<T> value;

    bool ok() const { return status == hardware_status::noError && value.has_value(); }
    static HardwareResult success(T v) { return HardwareResult{hardware_status::noError, std::move(v)}; }
    static HardwareResult failure(HardwareStatus s) { return HardwareResult{s, std::nullopt}; }
};

// Linear PCM stream description (40 bytes on the wire in the other platform's terms).
struct AudioStreamFormat {
    double sampleRate = 0;
    std::uint32_t formatId = 0;  // fourCharCode("lpcm") for linear PCM
    std::uint32_t formatFlags =
        0;  // kFormatFlagIsFloat | kFormatFlagIsPacked (= 9), interleaved unless kFormatFlagIsNonInterleaved
    std::uint32_t bytesPerPacket = 0;
    std::uint32_t framesPerPacket = 0;
    std::uint32_t bytesPerFrame = 0;
    std::uint32_t channelsPerFrame = 0;
    std::uint32_t bitsPerChannel = 0;
    std::uint32_t reserved = 0;

    static constexpr std::uint32_t kLinearPCM = static_cast<std::uint32_t>(fourCharCode("lpcm"));
    static constexpr std::uint32_t kFormatFlagIsFloat = 1u << 0;
    static constexpr std::uint32_t kFormatFlagIsPacked = 1u << 3;
    static constexpr std::uint32_t kFormatFlagIsNonInterleaved = 1u << 5;

    // Packed, interleaved 32-bit float linear PCM: the format the engines exchange.
    static AudioStreamFormat interleavedFloat32(double sampleRate, std::uint32_t channels) {
        AudioStreamFormat format;
        format.sampleRate = sampleRate;
        format.formatId = kLinearPCM;
        format.formatFlags = kFormatFlagIsFloat | kFormatFlagIsPacked;
        format.bytesPerPacket = 4 * channels;
        format.framesPerPacket = 1;
        format.bytesPerFrame = 4 * channels;
        format.channelsPerFrame = channels;
        format.bitsPerChannel = 32;
        return format;
    }

    bool operator==(const AudioStreamFormat&) const = default;
};

// The allowed IO buffer sizes of a device, in frames.
struct FrameSizeRange {
    double minimum = 0;
    double maximum = 0;
};

// One buffer of an IO cycle: interleaved samples of `numberChannels` channels.
struct AudioBuffer {
    std::uint32_t numberChannels = 0;
    std::uint32_t dataByteSize = 0;
    void* data = nullptr;
};

// The buffers of one IO cycle (one interleaved buffer, or one buffer per channel).
struct AudioBufferList {
    std::uint32_t numberBuffers = 0;
    AudioBuffer* buffers = nullptr;
};

// What a process tap captures and how it behaves.
struct ProcessTapDescription {
    enum class Kind {
        stereoMixdown,  // the processes' output mixed down to two channels
        deviceStream,   // the processes' output on one stream of one output device
    };
    enum class MuteBehavior : std::uint32_t {
        unmuted = 0,
        muted = 1,
        mutedWhenTapped = 2
    };

    Kind kind = Kind::stereoMixdown;
    std::vector<AudioObjectId> processes;  // process objects to tap; may be empty
    bool exclusive = false;                // false: only the listed processes are tapped
    std::string deviceUID;                 // deviceStream only
    std::uint64_t streamIndex = 0;         // deviceStream only: index among the device's output streams
    std::string name;
    bool isPrivate = false;  // not visible to other processes
    MuteBehavior muteBehavior = MuteBehavior::unmuted;
};

// One tap inside an aggregate device.
struct AggregateTapEntry {
    std::string uid;  // the tap's UID
    bool driftCompensation = false;
};

// An aggregate device wrapping process taps. No main subdevice, clock device or subdevices.
struct AggregateDeviceDescription {
    std::string uid;
    std::string name;
    bool isPrivate = false;
    bool isStacked = false;
    std::vector<AggregateTapEntry> taps;
};

// Properties that can be listened to.
enum class HardwareProperty : std::uint32_t {
    processObjectList = static_cast<std::uint32_t>(fourCharCode("prs#")),       // system object
    devices = static_cast<std::uint32_t>(fourCharCode("dev#")),                 // system object
    defaultOutputDevice = static_cast<std::uint32_t>(fourCharCode("dOut")),     // system object
    processIsRunningOutput = static_cast<std::uint32_t>(fourCharCode("piro")),  // a process object
    deviceIsAlive = static_cast<std::uint32_t>(fourCharCode("livn")),  // a device object: notified when it goes away
};

// Scopes of an output unit property.
enum class AudioUnitScope : std::uint32_t {
    global = 0,
    input = 1,
    output = 2
};

// Called on the delivery queue when a listened property changed.
using PropertyListener = std::function<void(AudioObjectId object, HardwareProperty property)>;
// The queue a listener is delivered on: the layer hands it one task per notification.
using ListenerQueue = std::function<void(std::function<void()>)>;

// A device's IO procedure, called on the device's real-time IO thread once per cycle.
// `input` holds the captured audio (may be null or empty); `output` is unused by capture.
using IOProcedure = std::function<void(const AudioBufferList* input, AudioBufferList* output)>;

// An output unit's render callback, on the device's real-time IO thread: fill `ioData` with
// `frameCount` frames in the unit's stream format. `ioData` may be null. Returns a status (0).
using RenderCallback = std::function<HardwareStatus(std::uint32_t frameCount, AudioBufferList* ioData)>;

// The layer itself. Control calls are synchronous and belong on non-real-time threads; the
// implementation may serve them from any thread. Callbacks run on implementation-owned threads.
class AudioHardware {
public:
    virtual ~AudioHardware() = default;

    // --- Processes -------------------------------------------------------------------------
    // The audio process objects, in the system's order.
    virtual HardwareResult<std::vector<AudioObjectId>> processObjectList() = 0;
    // The process identifier of a process object.
    virtual HardwareResult<std::int32_t> processPID(AudioObjectId process) = 0;
    // The bundle identifier of a process object; success with no value when it has none.
    virtual HardwareResult<std::string> processBundleID(AudioObjectId process) = 0;
    // Whether the process is producing audio output now.
    virtual HardwareResult<bool> processIsRunningOutput(AudioObjectId process) = 0;

    // --- Devices and streams ---------------------------------------------------------------
    // Every audio device, in the system's order.
    virtual HardwareResult<std::vector<AudioObjectId>> deviceList() = 0;
    // The system default output device (0 is returned unchanged when the system says so).
    virtual HardwareResult<AudioObjectId> defaultOutputDevice() = 0;
    // The device with this UID; success with 0 when none has it.
    virtual HardwareResult<AudioObjectId> translateUIDToDevice(const std::string& uid) = 0;
    // The UID of a device.
    virtual HardwareResult<std::string> deviceUID(AudioObjectId device) = 0;
    // The display name of a device.
    virtual HardwareResult<std::string> objectName(AudioObjectId device) = 0;
    // The device's output-scope stream objects, in stream-list order.
    virtual HardwareResult<std::vector<AudioObjectId>> deviceOutputStreams(AudioObjectId device) = 0;
    // The virtual format of a stream (channelsPerFrame = its channel count).
    virtual HardwareResult<AudioStreamFormat> streamVirtualFormat(AudioObjectId stream) = 0;

    // --- IO buffer size ---------------------------------------------------------------------
    // The range of IO buffer sizes the device accepts.
    virtual HardwareResult<FrameSizeRange> bufferFrameSizeRange(AudioObjectId device) = 0;
    // Asks the device for an IO buffer size.
    [[nodiscard]] virtual HardwareStatus setBufferFrameSize(AudioObjectId device, std::uint32_t frames) = 0;
    // The IO buffer size in force.
    virtual HardwareResult<std::uint32_t> bufferFrameSize(AudioObjectId device) = 0;

    // --- Property listeners -----------------------------------------------------------------
    // Registers `listener` for `property` of `object`; notifications are handed to `queue`.
    // The same listener pointer identifies the registration for removal.
    [[nodiscard]] virtual HardwareStatus addPropertyListener(AudioObjectId object, HardwareProperty property,
                                                             ListenerQueue queue,
                                                             std::shared_ptr<const PropertyListener> listener) = 0;
    // Removes a registration made with the same object, property and listener pointer.
    [[nodiscard]] virtual HardwareStatus
    removePropertyListener(AudioObjectId object, HardwareProperty property,
                           const std::shared_ptr<const PropertyListener>& listener) = 0;

    // --- Process taps -----------------------------------------------------------------------
    // Creates a process tap; the value is the new tap object.
    virtual HardwareResult<AudioObjectId> createProcessTap(const ProcessTapDescription& description) = 0;
    // Destroys a tap (a muted process is heard normally again).
    [[nodiscard]] virtual HardwareStatus destroyProcessTap(AudioObjectId tap) = 0;
    // The tap's UID; success with no value when the tap returns none.
    virtual HardwareResult<std::string> tapUID(AudioObjectId tap) = 0;
    // The format the tap delivers.
    virtual HardwareResult<AudioStreamFormat> tapFormat(AudioObjectId tap) = 0;

    // --- Aggregate devices ------------------------------------------------------------------
    // Creates an aggregate device around the described taps; the value is the new device.
    virtual HardwareResult<AudioObjectId> createAggregateDevice(const AggregateDeviceDescription& description) = 0;
    [[nodiscard]] virtual HardwareStatus destroyAggregateDevice(AudioObjectId device) = 0;

    // --- IO procedures ----------------------------------------------------------------------
    // Registers an IO procedure on a device, run directly on its IO thread once started;
    // success with no value when no id was produced.
    virtual HardwareResult<IOProcId> createIOProc(AudioObjectId device, IOProcedure procedure) = 0;
    // Unregisters an IO procedure; the procedure is not running when this returns.
    [[nodiscard]] virtual HardwareStatus destroyIOProc(AudioObjectId device, IOProcId proc) = 0;
    // Starts the device's IO with this procedure.
    [[nodiscard]] virtual HardwareStatus startDevice(AudioObjectId device, IOProcId proc) = 0;
    // Stops it; the procedure is not running when this returns.
    [[nodiscard]] virtual HardwareStatus stopDevice(AudioObjectId device, IOProcId proc) = 0;

    // --- Output units -----------------------------------------------------------------------
    // Whether an output unit component for hardware devices exists.
    virtual bool hasOutputUnitComponent() = 0;
    // Makes a new output unit; success with no value when no instance was produced.
    virtual HardwareResult<OutputUnitId> newOutputUnit() = 0;
    // Enables (1) or disables (0) IO on one side: output scope element 0, input scope element 1.
    [[nodiscard]] virtual HardwareStatus setOutputUnitEnableIO(OutputUnitId unit, AudioUnitScope scope,
                                                               std::uint32_t element, bool enable) = 0;
    // Binds the unit to an output device.
    [[nodiscard]] virtual HardwareStatus setOutputUnitDevice(OutputUnitId unit, AudioObjectId device) = 0;
    // Largest frame count one render callback may be asked for.
    [[nodiscard]] virtual HardwareStatus setOutputUnitMaximumFramesPerSlice(OutputUnitId unit,
                                                                            std::uint32_t frames) = 0;
    // The format the render callback supplies (input scope, element 0).
    [[nodiscard]] virtual HardwareStatus setOutputUnitStreamFormat(OutputUnitId unit,
                                                                   const AudioStreamFormat& format) = 0;
    // Tells the layer that the unit plays what the IO procedure of `aggregateDevice` captures, so
    // it can run the unit's cycles right after that device's. Before initializing the unit. A hint:
    // a layer that cannot use it ignores it, and the default does nothing.
    [[nodiscard]] virtual HardwareStatus setOutputUnitSourceDevice(OutputUnitId unit, AudioObjectId aggregateDevice) {
        (void)unit;
        (void)aggregateDevice;
        return hardware_status::noError;
    }
    // Installs the render callback.
    [[nodiscard]] virtual HardwareStatus setOutputUnitRenderCallback(OutputUnitId unit, RenderCallback callback) = 0;
    [[nodiscard]] virtual HardwareStatus initializeOutputUnit(OutputUnitId unit) = 0;
    // Starts rendering: the callback runs on the device's IO thread.
    [[nodiscard]] virtual HardwareStatus startOutputUnit(OutputUnitId unit) = 0;
    // Stops rendering; the callback is not running when this returns.
    [[nodiscard]] virtual HardwareStatus stopOutputUnit(OutputUnitId unit) = 0;
    [[nodiscard]] virtual HardwareStatus uninitializeOutputUnit(OutputUnitId unit) = 0;
    // Disposes of the unit (stopping it first if needed); the id is invalid afterwards.
    [[nodiscard]] virtual HardwareStatus disposeOutputUnit(OutputUnitId unit) = 0;
};

}  // namespace sorvane
