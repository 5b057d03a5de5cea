// SPDX-License-Identifier: GPL-3.0-or-later
// Processes, devices, listeners and buffer sizes as the PipeWire layer reports them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>

#include "pipewire_fixture.h"
#include "pipewire_tools/in_process_app.h"

namespace sorvane::testing_tools {
namespace {

using ::testing::Contains;

// Tests what the PipeWire layer reports about processes, devices and buffer sizes by causing real
// changes and reading the result back through the layer. The tests on this fixture share its
// hardware object and main queue. Those that check notifications register a listener before the
// change they expect, and clear the log before a later change so that an old entry cannot pass for
// a new one. The last two tests do without the fixture: each points the runtime variables at a
// temporary folder and builds its own hardware object, so that losing or lacking a server does not
// touch the fixture's session.
class PipeWireDiscoveryTest : public PipeWireFixture {
protected:
    void SetUp() override {
        PipeWireFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // set-up would carry on after its failure.
        if (HasFatalFailure()) return;
        sine_ = folder_.path() + "/sine.raw";
        // Thirty seconds of tone, so that a player leaves because the test stops it and not
        // because its file has ended.
        writeSineFile(sine_, 0.25f, 440.0, 30.0);
    }
    std::string sine_;
};

TEST_F(PipeWireDiscoveryTest, PlayingStreamIsAProcessWithItsIdentityAndRunningState) {
    NullSink sink("zephra.test.sink." + uniqueSuffix(), "Test Sink");
    ASSERT_TRUE(sink.created());
    NotificationLog log;
    // Kept in a variable because the removal at the end has to be given the same listener that was
    // added here.
    auto listener = log.listener();
    ASSERT_EQ(hardware_->addPropertyListener(kAudioSystemObject, HardwareProperty::processObjectList,
                                             mainQueue_.queue(), listener),
              hardware_status::noError);

    auto playing = playFile(sine_, sink.nodeName(),
                            "{ application.id = org.example.Player application.name = \"Example Player\" }");
    // The target "0" in place of a sink's name leaves this stream unlinked, which gives the test a
    // process that is listed but does not run.
    auto unlinked = playFile(sine_, "0", "{ application.id = org.example.Idle }");
    ASSERT_TRUE(playing->started() && unlinked->started());

    AudioObjectId player = waitForProcess(playing->pid());
    AudioObjectId idle = waitForProcess(unlinked->pid());
    ASSERT_NE(player, 0u);
    ASSERT_NE(idle, 0u);
    // Both players change the list and the log is not cleared between them, so this shows that at
    // least one change was reported, not one for each.
    EXPECT_TRUE(waitForNotification(log, kAudioSystemObject, HardwareProperty::processObjectList));
    EXPECT_EQ(hardware_->processBundleID(player).value, std::optional<std::string>("org.example.Player"));
    EXPECT_EQ(hardware_->objectName(player).value, std::optional<std::string>("Example Player"));
    EXPECT_EQ(hardware_->processBundleID(idle).value, std::optional<std::string>("org.example.Idle"));
    // Being listed does not mean running yet, hence the wait. A query without a value compares
    // unequal to true, so it counts as "not yet" and is tried again.
    EXPECT_TRUE(waitUntil([&] { return hardware_->processIsRunningOutput(player).value == true; }, kHangBound));
    // A stream that is linked nowhere never runs.
    EXPECT_EQ(hardware_->processIsRunningOutput(idle).value, std::optional<bool>(false));

    // The application quits: it leaves the list and the list's listener hears of it.
    log.clear();
    playing->stop(SIGTERM);
    EXPECT_TRUE(waitForNotification(log, kAudioSystemObject, HardwareProperty::processObjectList));
    EXPECT_TRUE(waitUntil([&] { return processWithPid(playing->pid()) == 0; }, kHangBound));
    // The id outlives its object in this variable: asking about it must give an error, not the
    // process id it once had.
    EXPECT_EQ(hardware_->processPID(player).status, hardware_status::badObject);
    EXPECT_EQ(hardware_->removePropertyListener(kAudioSystemObject, HardwareProperty::processObjectList, listener),
              hardware_status::noError);
}

TEST_F(PipeWireDiscoveryTest, PausedStreamStopsTheRunningOutputAndIsReported) {
    NullSink sink("zephra.test.sink." + uniqueSuffix(), "Test Sink");
    ASSERT_TRUE(sink.created());
    InProcessApp app;
    ASSERT_TRUE(app.connected());
    ASSERT_EQ(app.openStream(sink.nodeName(), 0.1f, 440.0, "org.example.Pausing"), hardware_status::noError);
    AudioObjectId process = 0;
    // There is no child process to look up by pid here, so the stream is found by the application
    // id it was opened with.
    ASSERT_TRUE(waitUntil(
        [&] {
            // A failed query becomes an empty list, so that pass finds nothing and the wait goes
            // on to the next one.
            for (AudioObjectId id : hardware_->processObjectList().value.value_or(std::vector<AudioObjectId>{})) {
                if (hardware_->processBundleID(id).value == std::optional<std::string>("org.example.Pausing")) {
                    process = id;
                }
            }
            // Waiting for the running state as well keeps the stream's start out of the log below:
            // the listener is added only afterwards, so its first entry should come from the
            // pause.
            return process != 0 && hardware_->processIsRunningOutput(process).value == true;
        },
        kHangBound));
    NotificationLog log;
    ASSERT_EQ(hardware_->addPropertyListener(process, HardwareProperty::processIsRunningOutput, mainQueue_.queue(),
                                             log.listener()),
              hardware_status::noError);

    ASSERT_EQ(app.setPlaying(0, false), hardware_status::noError);
    EXPECT_TRUE(waitForNotification(log, process, HardwareProperty::processIsRunningOutput));
    // Read once, without a wait: the property must already hold its new value when the
    // notification has arrived.
    EXPECT_EQ(hardware_->processIsRunningOutput(process).value, std::optional<bool>(false));

    log.clear();
    ASSERT_EQ(app.setPlaying(0, true), hardware_status::noError);
    EXPECT_TRUE(waitForNotification(log, process, HardwareProperty::processIsRunningOutput));
    EXPECT_EQ(hardware_->processIsRunningOutput(process).value, std::optional<bool>(true));
}

TEST_F(PipeWireDiscoveryTest, SpeakersAreDevicesWithTheDefaultFromTheSessionMetadata) {
    AudioObjectId speakersA = deviceWithUID("zephra.speakers.a");
    AudioObjectId speakersB = deviceWithUID("zephra.speakers.b");
    ASSERT_NE(speakersA, 0u);
    ASSERT_NE(speakersB, 0u);
    EXPECT_THAT(hardware_->deviceList().value.value_or(std::vector<AudioObjectId>{}), Contains(speakersA));
    EXPECT_EQ(hardware_->defaultOutputDevice().value, std::optional<AudioObjectId>(speakersA));
    EXPECT_EQ(hardware_->objectName(speakersA).value, std::optional<std::string>("Speakers A"));
    EXPECT_EQ(hardware_->objectName(speakersB).value, std::optional<std::string>("Speakers B"));
    EXPECT_EQ(hardware_->deviceUID(speakersB).value, std::optional<std::string>("zephra.speakers.b"));

    auto streams = hardware_->deviceOutputStreams(speakersA);
    ASSERT_TRUE(streams.ok());
    // Fatal on a mismatch, because front() on an empty list below would be undefined behaviour.
    ASSERT_EQ(streams.value->size(), 1u);
    auto format = hardware_->streamVirtualFormat(streams.value->front());
    ASSERT_TRUE(format.ok());
    EXPECT_EQ(format.value->channelsPerFrame, 2u);
    EXPECT_EQ(format.value->formatId, AudioStreamFormat::kLinearPCM);
    EXPECT_GT(format.value->sampleRate, 0.0);
    // An unknown name is not an error: the call gives a value, and that value is 0. An empty
    // optional would fail this comparison.
    EXPECT_EQ(hardware_->translateUIDToDevice("zephra.no.such.sink").value, std::optional<AudioObjectId>(0u));
}

TEST_F(PipeWireDiscoveryTest, DeviceThatAppearsAndDisappearsIsReported) {
    NotificationLog log;
    ASSERT_EQ(hardware_->addPropertyListener(kAudioSystemObject, HardwareProperty::devices, mainQueue_.queue(),
                                             log.listener()),
              hardware_status::noError);
    auto sink = std::make_unique<NullSink>("zephra.test.sink." + uniqueSuffix(), "Transient Sink");
    ASSERT_TRUE(sink->created());
    AudioObjectId device = waitForDevice(sink->nodeName());
    ASSERT_NE(device, 0u);
    EXPECT_TRUE(waitForNotification(log, kAudioSystemObject, HardwareProperty::devices));
    EXPECT_EQ(hardware_->objectName(device).value, std::optional<std::string>("Transient Sink"));

    log.clear();
    sink->destroy();
    EXPECT_TRUE(waitForNotification(log, kAudioSystemObject, HardwareProperty::devices));
    // A device that has gone answers with badDevice, where a process that has gone answers with
    // badObject.
    EXPECT_EQ(hardware_->deviceUID(device).status, hardware_status::badDevice);
}

TEST_F(PipeWireDiscoveryTest, BufferSizeRangeComesFromTheSessionSettings) {
    AudioObjectId speakers = deviceWithUID("zephra.speakers.b");
    ASSERT_NE(speakers, 0u);
    auto range = hardware_->bufferFrameSizeRange(speakers);
    ASSERT_TRUE(range.ok());
    EXPECT_GT(range.value->minimum, 0.0);
    // Equal limits pass too, as in a session that allows a single buffer size.
    EXPECT_LE(range.value->minimum, range.value->maximum);
    EXPECT_EQ(hardware_->setBufferFrameSize(speakers, 512), hardware_status::noError);
    EXPECT_EQ(hardware_->bufferFrameSize(speakers).value, std::optional<std::uint32_t>(512u));
    // Zero frames is refused as a bad parameter, although the device itself is valid and has just
    // accepted 512.
    EXPECT_EQ(hardware_->setBufferFrameSize(speakers, 0), hardware_status::paramError);
    EXPECT_EQ(hardware_->bufferFrameSizeRange(0xfffffff0u).status, hardware_status::badDevice);
}

TEST_F(PipeWireDiscoveryTest, ListenersOnUnknownObjectsOrWrongPropertiesAreRefused) {
    NotificationLog log;
    auto listener = log.listener();
    // The property would suit a process, but no object has this id, so the object is what gets
    // refused.
    EXPECT_EQ(hardware_->addPropertyListener(0xfffffff0u, HardwareProperty::processIsRunningOutput, mainQueue_.queue(),
                                             listener),
              hardware_status::badObject);
    AudioObjectId speakers = deviceWithUID("zephra.speakers.a");
    // The reverse case: the device exists, but the device list is a property of the system object,
    // so the property is refused.
    EXPECT_EQ(hardware_->addPropertyListener(speakers, HardwareProperty::devices, mainQueue_.queue(), listener),
              hardware_status::unknownProperty);
    // Neither call above added the listener, so there is nothing to remove and the layer has to
    // say so.
    EXPECT_EQ(hardware_->removePropertyListener(kAudioSystemObject, HardwareProperty::devices, listener),
              hardware_status::badObject);
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv runs, since the pointer from getenv may no longer
        // be valid after the variable changes.
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        // A variable that was unset is removed again, while one that was set to an empty string
        // gets that empty string back.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals passed
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

// Without a server every call fails at once with the not-running status; nothing waits forever.
TEST(PipeWireWithoutServer, EveryCallFailsWithNotRunning) {
    TemporaryFolder emptyRuntime;
    // The folder holds no server socket. Both variables are changed because PipeWire falls back to
    // XDG_RUNTIME_DIR when its own is not set. They are declared before the hardware object, so
    // they are put back only after it is destroyed.
    ScopedEnvironment runtime("PIPEWIRE_RUNTIME_DIR", emptyRuntime.path());
    ScopedEnvironment xdgRuntime("XDG_RUNTIME_DIR", emptyRuntime.path());
    PipeWireAudioHardware::Options options;
    options.timeout = std::chrono::milliseconds(500);
    PipeWireAudioHardware hardware(options);
    EXPECT_EQ(hardware.connectionStatus(), hardware_status::notRunning);
    EXPECT_EQ(hardware.processObjectList().status, hardware_status::notRunning);
    EXPECT_EQ(hardware.deviceList().status, hardware_status::notRunning);
    EXPECT_EQ(hardware.defaultOutputDevice().status, hardware_status::notRunning);
    EXPECT_EQ(hardware.createProcessTap(ProcessTapDescription{}).status, hardware_status::notRunning);
    EXPECT_EQ(hardware.newOutputUnit().status, hardware_status::notRunning);
    // This call returns a plain bool with no status, so a missing server can only show as false.
    EXPECT_FALSE(hardware.hasOutputUnitComponent());
}

// A server that dies under a connected layer: calls fail with not-running, none hangs or crashes.
TEST(PipeWireServerLoss, CallsFailWithNotRunningOnceTheServerIsGone) {
    TemporaryFolder runtime;
    // With an empty path the socket check below would look for "/pipewire-0" in the root folder.
    ASSERT_FALSE(runtime.path().empty());
    // The variables are set through env for the child alone, so this server puts its socket in the
    // temporary folder, apart from the session's own.
    ChildProcess server(
        {"env", "XDG_RUNTIME_DIR=" + runtime.path(), "PIPEWIRE_RUNTIME_DIR=" + runtime.path(), "pipewire"});
    ASSERT_TRUE(server.started());
    // A started process is not yet a listening server: the layer is created only once the socket
    // exists, or it could find nothing to connect to.
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(runtime.path() + "/pipewire-0"); }, kHangBound));
    ScopedEnvironment pipewireRuntime("PIPEWIRE_RUNTIME_DIR", runtime.path());
    ScopedEnvironment xdgRuntime("XDG_RUNTIME_DIR", runtime.path());
    PipeWireAudioHardware::Options options;
    options.timeout = kHangBound;
    PipeWireAudioHardware hardware(options);
    ASSERT_EQ(hardware.connectionStatus(), hardware_status::noError);
    // Shows that calls worked on this connection, so the failures below come from the loss of the
    // server.
    EXPECT_TRUE(hardware.processObjectList().ok());

    // SIGKILL cannot be caught, so the server gets no chance to close its connections in an
    // orderly way.
    server.stop(SIGKILL);
    // The layer may notice the loss a little later, so the status is waited for; from then on a
    // single call must fail at once.
    EXPECT_TRUE(waitUntil([&] { return hardware.connectionStatus() == hardware_status::notRunning; }, kHangBound));
    EXPECT_EQ(hardware.processObjectList().status, hardware_status::notRunning);
    EXPECT_EQ(hardware.createProcessTap(ProcessTapDescription{}).status, hardware_status::notRunning);
    EXPECT_EQ(hardware.newOutputUnit().status, hardware_status::notRunning);
}

}  // namespace
}  // namespace sorvane::testing_tools
