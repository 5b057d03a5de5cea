// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the PipeWire layer knows of the graph at one moment (processes, output devices, the default
// device), and the notifications that tell listeners how one moment differs from the next.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_hardware.h"

namespace sorvane {

struct PipeWireGraphSnapshot {
    using Properties = std::map<std::string, std::string>;

    struct Process {
        AudioObjectId id = 0;
        std::uint32_t clientId = 0;
        std::optional<std::int32_t> pid;
        bool running = false;
        Properties props;  // the client's properties, overridden by its first stream's
    };

    struct Device {
        AudioObjectId id = 0;
        AudioObjectId streamId = 0;
        std::uint32_t nodeId = 0;
        std::uint64_t serial = 0;
        std::string name;
        std::string description;
        std::uint32_t channels = 2;
        std::vector<std::string> positions;
    };

    struct Change {
        AudioObjectId object = 0;
        HardwareProperty property{};
        bool operator==(const Change&) const = default;
    };

    bool connected = false;
    std::vector<Process> processes;
    std::vector<Device> devices;
    AudioObjectId defaultDevice = 0;

    // The listed process or device with this id (a device also by its one stream's id); null when
    // none is listed.
    const Process* process(AudioObjectId id) const;
    const Device* device(AudioObjectId id) const;
    const Device* deviceWithStream(AudioObjectId stream) const;

    // The notifications from `before` to `after`: the process list when its members or order
    // changed, each listed process whose running state flipped, the device list when a device came,
    // went or changed its name or channels, each device that went, and the default device.
    static std::vector<Change> changes(const PipeWireGraphSnapshot& before, const PipeWireGraphSnapshot& after);
};

}  // namespace sorvane
