// SPDX-License-Identifier: GPL-3.0-or-later
// The audio hardware layer's contract, run against the simulated layer the engines are tested
// with and against the PipeWire layer: the same status for the same mistake, the same order of
// life, and no IO procedure or render callback running once its stop call has returned.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "pipewire_fixture.h"
#include "support/simulated_audio_hardware.h"

namespace sorvane::testing_tools {
namespace {

// The error expectations below hold only while neither layer has handed out this id; a value this
// high is meant to stay clear of real objects.
constexpr AudioObjectId kUnknown = 0xfffffff0u;
namespace hs = hardware_status;

// A layer with one playing application and one output device.
struct SimulatedLayer {
    // Both objects exist as soon as the constructor returns, so unlike the PipeWire layer nothing
    // has to be awaited and ready() can be constant.
    SimulatedLayer() {
        SimulatedAudioHardware::DeviceSetup setup;
        setup.uid = "contract.speakers";
        setup.name = "Contract Speakers";
        device = hardware.addDevice(setup);
        // The application's signal is a constant 0.25 for whatever arguments the layer passes, so
        // there is sound to capture at every moment.
        process = hardware.addProcess(
            {4242, "org.example.Contract", true, [](std::uint64_t, std::uint32_t) { return 0.25f; }});
    }
    bool ready() const { return true; }

    SimulatedAudioHardware hardware;
    AudioObjectId device = 0;
    AudioObjectId process = 0;
};

// The same three things the tests use (hardware, device, process), but built from a real sink and
// a real player process. Both reach the hardware layer asynchronously, so the constructor polls
// for them and ready() tells whether they came.
struct PipeWireLayer {
    PipeWireLayer() : speakers("zephra.test.contract." + uniqueSuffix(), "Contract Speakers") {
        sine = folder.path() + "/sine.raw";
        writeSineFile(sine, 0.25f, 440.0, 30.0);
        // The last argument "-" makes pw-cat read standard input. Raw samples carry no header, so
        // format, rate and channel count are given here and have to match what writeSineFile
        // wrote.
        app = std::make_unique<ChildProcess>(
            std::vector<std::string>{"pw-cat", "--playback", "--target", speakers.nodeName(), "-P",
                                     "{ application.id = org.example.Contract }", "--format", "f32", "--rate", "48000",
                                     "--channels", "2", "-"},
            sine);
        // The result is dropped on purpose: on a timeout one of the ids is still 0, which ready()
        // reports and SetUp turns into a failure.
        waitUntil(
            [&] {
                // A failed listing counts as an empty one, so the next poll simply tries again.
                for (AudioObjectId id : hardware.processObjectList().value.value_or(std::vector<AudioObjectId>{})) {
                    if (hardware.processPID(id).value == std::optional<std::int32_t>(app->pid())) process = id;
                }
                auto found = hardware.translateUIDToDevice(speakers.nodeName());
                // An unknown UID is a successful answer with value 0, so ok() alone doesn't mean
                // the sink has appeared; the wait goes on until the id is non-zero.
                device = found.ok() ? *found.value : 0;
                return process != 0 && device != 0;
            },
            kHangBound);
    }
    bool ready() const { return process != 0 && device != 0; }

    // Members are destroyed in reverse order: the hardware layer goes first, then the player, then
    // the sink it plays to, and last the folder holding its file. Reordering them would take the
    // sink or folder away from a running player.
    TemporaryFolder folder;
    NullSink speakers;
    std::string sine;
    std::unique_ptr<ChildProcess> app;
    PipeWireAudioHardware hardware;
    AudioObjectId device = 0;
    AudioObjectId process = 0;
};

template <typename Layer>
class AudioHardwareContractTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so the tests use the layer's device and process
    // without checking them again.
    void SetUp() override { ASSERT_TRUE(layer.ready()) << "the layer shows no application or device"; }

    AudioHardware& hardware() { return layer.hardware; }

    // A muted tap on the application inside an aggregate device; 0s when a step failed.
    std::pair<AudioObjectId, AudioObjectId> tapAndAggregate() {
        ProcessTapDescription tap;
        tap.processes = {layer.process};
        tap.name = "Sorvane Tap org.example.Contract";
        tap.isPrivate = true;
        tap.muteBehavior = ProcessTapDescription::MuteBehavior::muted;
        auto tapID = hardware().createProcessTap(tap);
        if (!tapID.ok()) return {0, 0};
        AggregateDeviceDescription aggregate;
        // Deriving the UID from the tap's own keeps aggregates of different taps apart.
        aggregate.uid = "com.sorvane.aggregate." + hardware().tapUID(*tapID.value).value.value_or("");
        aggregate.name = "Sorvane Capture org.example.Contract";
        aggregate.isPrivate = true;
        // The aggregate refers to its tap by UID, not by object id, so the tap has to exist first.
        aggregate.taps = {AggregateTapEntry{hardware().tapUID(*tapID.value).value.value_or(""), true}};
        auto aggregateID = hardware().createAggregateDevice(aggregate);
        // When only the aggregate fails, the result is the tap's id and 0, so callers check both
        // halves.
        return {*tapID.value, aggregateID.value.value_or(0)};
    }

    Layer layer;
};

using Layers = ::testing::Types<SimulatedLayer, PipeWireLayer>;
class LayerNames {
public:
    template <typename T>
    static std::string GetName(int) {
        // Whatever isn't the simulated layer is called PipeWire; a third layer in the list needs
        // its own case here.
        return std::is_same_v<T, SimulatedLayer> ? "Simulated" : "PipeWire";
    }
};
TYPED_TEST_SUITE(AudioHardwareContractTest, Layers, LayerNames);

TYPED_TEST(AudioHardwareContractTest, UnknownObjectsAnswerWithTheSameStatus) {
    AudioHardware& hw = this->hardware();
    auto procedure = [](const AudioBufferList*, AudioBufferList*) {};
    // Aggregate devices are devices.
    EXPECT_EQ(hw.createIOProc(kUnknown, procedure).status, hs::badDevice);
    // Procedure 1 doesn't exist either, but the device is the mistake to be reported; the next two
    // calls expect the same precedence.
    EXPECT_EQ(hw.destroyIOProc(kUnknown, 1), hs::badDevice);
    EXPECT_EQ(hw.startDevice(kUnknown, 1), hs::badDevice);
    EXPECT_EQ(hw.stopDevice(kUnknown, 1), hs::badDevice);
    EXPECT_EQ(hw.destroyAggregateDevice(kUnknown), hs::badDevice);
    EXPECT_EQ(hw.deviceUID(kUnknown).status, hs::badDevice);
    // Taps, processes and units are objects.
    EXPECT_EQ(hw.destroyProcessTap(kUnknown), hs::badObject);
    EXPECT_EQ(hw.tapUID(kUnknown).status, hs::badObject);
    EXPECT_EQ(hw.tapFormat(kUnknown).status, hs::badObject);
    EXPECT_EQ(hw.processPID(kUnknown).status, hs::badObject);
    EXPECT_EQ(hw.startOutputUnit(kUnknown), hs::badObject);
    EXPECT_EQ(hw.disposeOutputUnit(kUnknown), hs::badObject);
    // Looking up a UID nobody has is no error: the answer is object 0.
    EXPECT_EQ(hw.translateUIDToDevice("zephra.no.such.device").value, std::optional<AudioObjectId>(0));
    auto listener = std::make_shared<const PropertyListener>([](AudioObjectId, HardwareProperty) {});
    // The system object does exist; what is unknown here is the listener, which was never added.
    EXPECT_EQ(hw.removePropertyListener(kAudioSystemObject, HardwareProperty::devices, listener), hs::badObject);
}

// One unit is led through its whole life, with each wrong step tried just before the call that
// makes it right. A refused call must therefore leave the unit usable for the next one.
TYPED_TEST(AudioHardwareContractTest, OutputUnitsFollowTheirLifecycleOrder) {
    AudioHardware& hw = this->hardware();
    auto unit = hw.newOutputUnit();
    ASSERT_TRUE(unit.ok());
    const OutputUnitId id = *unit.value;
    const RenderCallback silence = [](std::uint32_t, AudioBufferList*) -> HardwareStatus { return 0; };
    EXPECT_EQ(hw.setOutputUnitRenderCallback(id, silence), hs::noError);
    EXPECT_EQ(hw.startOutputUnit(id), hs::illegalOperation) << "started before it was initialized";
    // Format and device are both missing at this point, and the format is reported first; once it
    // is set, the same call complains about the device.
    EXPECT_EQ(hw.initializeOutputUnit(id), hs::paramError) << "initialized without a format";
    EXPECT_EQ(hw.setOutputUnitStreamFormat(id, AudioStreamFormat::interleavedFloat32(48000, 2)), hs::noError);
    EXPECT_EQ(hw.initializeOutputUnit(id), hs::badDevice) << "initialized without a device";
    EXPECT_EQ(hw.setOutputUnitDevice(id, kUnknown), hs::badDevice);
    EXPECT_EQ(hw.setOutputUnitDevice(id, this->layer.device), hs::noError);
    EXPECT_EQ(hw.initializeOutputUnit(id), hs::noError);
    EXPECT_EQ(hw.startOutputUnit(id), hs::noError);
    EXPECT_EQ(hw.stopOutputUnit(id), hs::noError);
    EXPECT_EQ(hw.disposeOutputUnit(id), hs::noError);
    EXPECT_EQ(hw.startOutputUnit(id), hs::badObject) << "used after disposal";
}

TYPED_TEST(AudioHardwareContractTest, NothingRunsOnceStopHasReturned) {
    AudioHardware& hw = this->hardware();
    auto [tap, aggregate] = this->tapAndAggregate();
    ASSERT_NE(tap, 0u);
    ASSERT_NE(aggregate, 0u);
    // The callbacks may run on the layer's own threads while the test reads the counts, hence
    // atomics. They are captured by reference, so both callbacks must have stopped before this
    // scope ends.
    std::atomic<int> captures{0};
    auto proc = hw.createIOProc(aggregate, [&](const AudioBufferList*, AudioBufferList*) { ++captures; });
    ASSERT_TRUE(proc.ok());
    EXPECT_EQ(hw.startDevice(aggregate, *proc.value), hs::noError);

    auto unit = hw.newOutputUnit();
    ASSERT_TRUE(unit.ok());
    std::atomic<int> renders{0};
    const RenderCallback render = [&](std::uint32_t, AudioBufferList*) -> HardwareStatus {
        ++renders;
        return 0;
    };
    EXPECT_EQ(hw.setOutputUnitDevice(*unit.value, this->layer.device), hs::noError);
    EXPECT_EQ(hw.setOutputUnitSourceDevice(*unit.value, aggregate), hs::noError);
    EXPECT_EQ(hw.setOutputUnitStreamFormat(*unit.value, AudioStreamFormat::interleavedFloat32(48000, 2)), hs::noError);
    EXPECT_EQ(hw.setOutputUnitRenderCallback(*unit.value, render), hs::noError);
    EXPECT_EQ(hw.initializeOutputUnit(*unit.value), hs::noError);
    EXPECT_EQ(hw.startOutputUnit(*unit.value), hs::noError);
    // Both callbacks must be seen running first; otherwise counts that stay still after the stop
    // would prove nothing.
    EXPECT_TRUE(waitUntil([&] { return captures.load() > 3 && renders.load() > 3; }, kHangBound));

    EXPECT_EQ(hw.stopOutputUnit(*unit.value), hs::noError);
    // Read only after the stop call has returned, so a callback that finishes during the stop is
    // still counted. Captures may go on until their own device is stopped below.
    const int rendersAtStop = renders.load();
    EXPECT_EQ(hw.stopDevice(aggregate, *proc.value), hs::noError);
    const int capturesAtStop = captures.load();
    // Long enough for a stray callback to show: 200 ms at 48000 Hz is 9600 frames, about nine
    // cycles of 1024 frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(renders.load(), rendersAtStop);
    EXPECT_EQ(captures.load(), capturesAtStop);

    // Taken down from the user to the used: the unit reads from the aggregate, the procedure runs
    // on it, and the aggregate contains the tap.
    EXPECT_EQ(hw.disposeOutputUnit(*unit.value), hs::noError);
    EXPECT_EQ(hw.destroyIOProc(aggregate, *proc.value), hs::noError);
    EXPECT_EQ(hw.destroyAggregateDevice(aggregate), hs::noError);
    EXPECT_EQ(hw.destroyProcessTap(tap), hs::noError);
    EXPECT_EQ(hw.destroyProcessTap(tap), hs::badObject) << "destroyed twice";
}

}  // namespace
}  // namespace sorvane::testing_tools
