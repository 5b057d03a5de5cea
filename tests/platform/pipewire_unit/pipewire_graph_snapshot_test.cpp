// SPDX-License-Identifier: GPL-3.0-or-later
// The notifications the PipeWire layer derives from two moments of the graph, without a server.
#include "platform/pipewire/pipewire_graph_snapshot.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Snapshot = PipeWireGraphSnapshot;
using Change = Snapshot::Change;
// List changes and a new default device are expected on this object, while running and alive
// changes are expected on the process or device itself.
constexpr AudioObjectId kSystem = kAudioSystemObject;

Snapshot::Process process(AudioObjectId id, bool running) {
    Snapshot::Process p;
    p.id = id;
    p.running = running;
    return p;
}

// streamId keeps its default, so a test that looks devices up by stream sets it afterwards.
Snapshot::Device device(AudioObjectId id, std::string description, std::uint32_t channels = 2) {
    Snapshot::Device d;
    d.id = id;
    d.description = std::move(description);
    d.channels = channels;
    return d;
}

// The lists keep the order given here, which matters because two processes swapping places counts
// as a change of the list.
Snapshot snapshot(std::vector<Snapshot::Process> processes, std::vector<Snapshot::Device> devices,
                  AudioObjectId defaultDevice) {
    Snapshot s;
    s.connected = true;
    s.processes = std::move(processes);
    s.devices = std::move(devices);
    s.defaultDevice = defaultDevice;
    return s;
}

TEST(PipeWireGraphSnapshotTest, ChangesAreTheNotificationsListenersNeed) {
    // Each case is compared with this base: 0x100 plays, 0x101 is paused and the default output is
    // 0x200. An after-state differs from it only by the event its name tells.
    const Snapshot base = snapshot({process(0x100, true), process(0x101, false)},
                                   {device(0x200, "Speakers"), device(0x201, "Headphones")}, 0x200);
    struct Case {
        const char* what;
        Snapshot after;
        std::vector<Change> expected;
    };
    // When the default device goes, one event gives three notifications: the device list changed,
    // 0x200 is no longer alive, and the default moved from 0x200 to 0x201. Losing the server
    // reports both devices as gone but no running change, though 0x100 was playing.
    const Case cases[] = {
        {"nothing changed", base, {}},
        {"a process came",
         snapshot({process(0x100, true), process(0x101, false), process(0x102, true)},
                  {device(0x200, "Speakers"), device(0x201, "Headphones")}, 0x200),
         {{kSystem, HardwareProperty::processObjectList}}},
        {"the processes swapped places",
         snapshot({process(0x101, false), process(0x100, true)},
                  {device(0x200, "Speakers"), device(0x201, "Headphones")}, 0x200),
         {{kSystem, HardwareProperty::processObjectList}}},
        {"one paused, one started",
         snapshot({process(0x100, false), process(0x101, true)},
                  {device(0x200, "Speakers"), device(0x201, "Headphones")}, 0x200),
         {{0x100, HardwareProperty::processIsRunningOutput}, {0x101, HardwareProperty::processIsRunningOutput}}},
        {"a device was renamed",
         snapshot({process(0x100, true), process(0x101, false)}, {device(0x200, "Desk"), device(0x201, "Headphones")},
                  0x200),
         {{kSystem, HardwareProperty::devices}}},
        {"a device changed its channels",
         snapshot({process(0x100, true), process(0x101, false)},
                  {device(0x200, "Speakers", 6), device(0x201, "Headphones")}, 0x200),
         {{kSystem, HardwareProperty::devices}}},
        {"the default device went",
         snapshot({process(0x100, true), process(0x101, false)}, {device(0x201, "Headphones")}, 0x201),
         {{kSystem, HardwareProperty::devices},
          {0x200, HardwareProperty::deviceIsAlive},
          {kSystem, HardwareProperty::defaultOutputDevice}}},
        {"the server went away",
         Snapshot{},
         {{kSystem, HardwareProperty::processObjectList},
          {kSystem, HardwareProperty::devices},
          {0x200, HardwareProperty::deviceIsAlive},
          {0x201, HardwareProperty::deviceIsAlive},
          {kSystem, HardwareProperty::defaultOutputDevice}}},
    };
    // Vectors compare element by element, so the order of the notifications is checked too:
    // process list, device list, lost devices, then default device.
    for (const auto& c : cases) EXPECT_EQ(Snapshot::changes(base, c.after), c.expected) << c.what;
}

// A process that leaves is reported through the list only: its own running state is gone with it.
TEST(PipeWireGraphSnapshotTest, ProcessesThatComeOrGoAreNotReportedAsRunningChanges) {
    // Both lists hold one process, so a comparison by count would miss the change and one by
    // position would report a running change. Only the ids tell that 0x100 left and 0x101 came.
    const Snapshot before = snapshot({process(0x100, true)}, {}, 0);
    const Snapshot after = snapshot({process(0x101, false)}, {}, 0);
    EXPECT_EQ(Snapshot::changes(before, after), (std::vector<Change>{{kSystem, HardwareProperty::processObjectList}}));
    EXPECT_EQ(Snapshot::changes(after, before), (std::vector<Change>{{kSystem, HardwareProperty::processObjectList}}));
}

TEST(PipeWireGraphSnapshotTest, FindsListedProcessesAndDevicesByIdAndDevicesByStream) {
    // The stream id 0x201 differs from the device id 0x200, so each look-up can be shown to refuse
    // the other's number.
    Snapshot::Device speakers = device(0x200, "Speakers");
    speakers.streamId = 0x201;
    const Snapshot s = snapshot({process(0x100, true)}, {speakers}, 0x200);
    ASSERT_NE(s.process(0x100), nullptr);
    EXPECT_TRUE(s.process(0x100)->running);
    EXPECT_EQ(s.process(0x200), nullptr);
    ASSERT_NE(s.device(0x200), nullptr);
    EXPECT_EQ(s.device(0x200)->description, "Speakers");
    EXPECT_EQ(s.device(0x201), nullptr);
    EXPECT_EQ(s.device(0x100), nullptr);
    // Compares pointers, so both look-ups have to return the same element of the snapshot, not an
    // equal copy.
    EXPECT_EQ(s.deviceWithStream(0x201), s.device(0x200));
    EXPECT_EQ(s.deviceWithStream(0x200), nullptr);
}

}  // namespace
}  // namespace sorvane
