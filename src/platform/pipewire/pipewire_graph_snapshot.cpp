// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/pipewire_graph_snapshot.h"

#include <algorithm>
#include <tuple>

namespace sorvane {

namespace {

// Looks up entries in a graph snapshot and works out which notifications lead from one snapshot to
// another. The comparison reduces process and device lists to what listeners can see, so a
// device's serial, node id, node name or channel positions can change without a notification.
// Entries are matched by object id. The lookups return pointers into the snapshot's own vectors,
// valid only while that snapshot lives and those vectors stay unmodified.
std::vector<AudioObjectId> processIds(const PipeWireGraphSnapshot& snapshot) {
    std::vector<AudioObjectId> ids;
    for (const auto& process : snapshot.processes) ids.push_back(process.id);
    return ids;
}

// What listeners of the device list see of each device.
std::vector<std::tuple<AudioObjectId, std::string, std::uint32_t>> deviceShape(const PipeWireGraphSnapshot& snapshot) {
    std::vector<std::tuple<AudioObjectId, std::string, std::uint32_t>> shape;
    for (const auto& device : snapshot.devices) shape.emplace_back(device.id, device.description, device.channels);
    return shape;
}

}  // namespace

const PipeWireGraphSnapshot::Process* PipeWireGraphSnapshot::process(AudioObjectId id) const {
    for (const auto& candidate : processes) {
        if (candidate.id == id) return &candidate;
    }
    return nullptr;
}

const PipeWireGraphSnapshot::Device* PipeWireGraphSnapshot::device(AudioObjectId id) const {
    for (const auto& candidate : devices) {
        if (candidate.id == id) return &candidate;
    }
    return nullptr;
}

const PipeWireGraphSnapshot::Device* PipeWireGraphSnapshot::deviceWithStream(AudioObjectId stream) const {
    for (const auto& candidate : devices) {
        if (candidate.streamId == stream) return &candidate;
    }
    return nullptr;
}

std::vector<PipeWireGraphSnapshot::Change> PipeWireGraphSnapshot::changes(const PipeWireGraphSnapshot& before,
                                                                          const PipeWireGraphSnapshot& after) {
    std::vector<Change> changes;
    if (processIds(before) != processIds(after))
        changes.push_back({kAudioSystemObject, HardwareProperty::processObjectList});
    // A process present on only one side finds no match here: one that appears already running is
    // announced through the process list alone.
    for (const auto& process : after.processes) {
        for (const auto& old : before.processes) {
            if (old.id == process.id && old.running != process.running) {
                changes.push_back({process.id, HardwareProperty::processIsRunningOutput});
            }
        }
    }
    // The tuples compare in order, so two devices swapping places also count as a change.
    if (deviceShape(before) != deviceShape(after)) changes.push_back({kAudioSystemObject, HardwareProperty::devices});
    // Walks the old devices, since a lost one is no longer in the new list. If devices 256 and 258
    // become just 258 and the default moves from 256 to 258, the result is devices, deviceIsAlive
    // for 256, then defaultOutputDevice.
    for (const auto& device : before.devices) {
        auto stays = [&](const Device& d) { return d.id == device.id; };
        if (std::none_of(after.devices.begin(), after.devices.end(), stays)) {
            changes.push_back({device.id, HardwareProperty::deviceIsAlive});
        }
    }
    if (before.defaultDevice != after.defaultDevice) {
        changes.push_back({kAudioSystemObject, HardwareProperty::defaultOutputDevice});
    }
    return changes;
}

}  // namespace sorvane
