// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_output_device_service.h"

#include <gtest/gtest.h>

#include "support/simulated_audio_hardware.h"

namespace sorvane {
namespace {

using Call = SimulatedAudioHardware::Call;

// Drives a service that lists output devices against simulated hardware. start reads the list at
// once; later hardware notifications only post a task, which waits in posted_ until the test calls
// runPosted, so each case decides when a refresh happens. onChange calls are counted in changes_,
// and names turns the entries into strings with a star on the default device for easy comparison.
class AudioOutputDeviceServiceTest : public ::testing::Test {
protected:
    std::unique_ptr<AudioOutputDeviceService> makeService() {
        auto service = std::make_unique<AudioOutputDeviceService>(
            hardware_, [this](std::function<void()> task) { posted_.push_back(std::move(task)); });
        // Set before start, so the first listing is counted as a change too.
        service->onChange = [this] { ++changes_; };
        return service;
    }
    void runPosted() {
        // The queue is moved out before running, so a task that posts another one does not alter
        // the vector being walked; the new task waits for the next call.
        auto tasks = std::move(posted_);
        posted_.clear();
        for (auto& task : tasks) task();
    }
    std::vector<std::string> names(const AudioOutputDeviceService& service) {
        std::vector<std::string> result;
        for (const auto& device : service.entries()) result.push_back(device.name + (device.isDefault ? "*" : ""));
        return result;
    }

    SimulatedAudioHardware hardware_{true};
    std::vector<std::function<void()>> posted_;
    int changes_ = 0;
};

TEST_F(AudioOutputDeviceServiceTest, ListsOutputDevicesDefaultFirstThenByName) {
    const auto zebra = hardware_.addDevice({"z", "Zebra Speakers", {2}});
    // A device without output streams is not listed.
    hardware_.addDevice({"mic", "Microphone", {}});
    hardware_.addDevice({"b", "beta DAC", {0, 0, 6}});
    hardware_.addDevice({"a", "Alpha", {8}});
    auto service = makeService();
    service->start();
    EXPECT_EQ(names(*service), (std::vector<std::string>{"Zebra Speakers*", "Alpha", "beta DAC"}));
    EXPECT_EQ(service->entries()[0].deviceID, zebra);
    // Streams with no channels are skipped, but the remaining one keeps its position: index 2 with
    // 6 channels.
    EXPECT_EQ(service->entries()[2].streams, (std::vector<OutputDeviceStreamInfo>{{2, 6, "5.1"}}));
    EXPECT_EQ(changes_, 1);

    hardware_.notify(kAudioSystemObject, HardwareProperty::devices);
    runPosted();
    // The refresh found the same list, so onChange stayed quiet.
    EXPECT_EQ(changes_, 1);

    hardware_.failCall(Call::defaultOutputDevice, hardware_status::notRunning);
    hardware_.notify(kAudioSystemObject, HardwareProperty::defaultOutputDevice);
    runPosted();
    // Without a known default no entry is starred or moved to the front. Order by name ignores
    // letter case, as "beta DAC" precedes "Zebra Speakers".
    EXPECT_EQ(names(*service), (std::vector<std::string>{"Alpha", "beta DAC", "Zebra Speakers"}));
    EXPECT_EQ(changes_, 2);
}

TEST_F(AudioOutputDeviceServiceTest, LeavesOutDevicesThatCannotBeDescribed) {
    const auto a = hardware_.addDevice({"a", "A", {2}});
    const auto b = hardware_.addDevice({"b", "B", {2}});
    hardware_.addDevice({"c", "C", {2}});
    // One device loses its UID and another its name; either failure drops only that device.
    hardware_.failCall(Call::deviceUID, hardware_status::badDevice, a);
    hardware_.failCall(Call::objectName, hardware_status::badDevice, b);
    auto service = makeService();
    service->start();
    EXPECT_EQ(names(*service), (std::vector<std::string>{"C"}));
}

TEST_F(AudioOutputDeviceServiceTest, AFailedDeviceListReadKeepsTheLastList) {
    const auto a = hardware_.addDevice({"a", "A", {2}});
    auto service = makeService();
    service->start();
    // The failure applies to one call, so the second notification reads the list normally.
    hardware_.failCall(Call::deviceList, hardware_status::notRunning, SimulatedAudioHardware::kAnyObject, 1);
    hardware_.notify(kAudioSystemObject, HardwareProperty::devices);
    runPosted();
    EXPECT_EQ(names(*service), (std::vector<std::string>{"A*"}));
    hardware_.removeDevice(a);
    hardware_.notify(kAudioSystemObject, HardwareProperty::devices);
    runPosted();
    // A successful read of no devices does empty the list, unlike the failed read above. The two
    // changes are the start and this removal.
    EXPECT_TRUE(service->entries().empty());
    EXPECT_EQ(changes_, 2);
}

TEST_F(AudioOutputDeviceServiceTest, RemovesItsListenersAndIgnoresLateNotifications) {
    hardware_.addDevice({"a", "A", {2}});
    auto service = makeService();
    service->start();
    EXPECT_EQ(hardware_.listenerCount(kAudioSystemObject, HardwareProperty::devices), 1u);
    EXPECT_EQ(hardware_.listenerCount(kAudioSystemObject, HardwareProperty::defaultOutputDevice), 1u);
    // This leaves a task queued when the service is destroyed; running it afterwards must not
    // touch the dead object.
    hardware_.notify(kAudioSystemObject, HardwareProperty::devices);
    service.reset();
    runPosted();
    EXPECT_EQ(hardware_.listenerCount(kAudioSystemObject, HardwareProperty::devices), 0u);
    EXPECT_EQ(hardware_.listenerCount(kAudioSystemObject, HardwareProperty::defaultOutputDevice), 0u);
}

}  // namespace
}  // namespace sorvane
