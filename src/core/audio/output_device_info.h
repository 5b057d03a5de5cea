// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One output device as listed for routes and the user interface: object id, UID, name, whether it
// was the default output, and its usable output streams.
#include <optional>
#include <string>
#include <vector>

#include "core/audio/output_device_stream_info.h"
#include "platform/audio_hardware.h"

namespace sorvane {

struct OutputDeviceInfo {
    AudioObjectId deviceID = 0;
    std::string uid;
    std::string name;
    bool isDefault = false;
    std::vector<OutputDeviceStreamInfo> streams;

    const std::string& id() const { return uid; }
    bool operator==(const OutputDeviceInfo&) const = default;

    // The widest stream; among equally wide ones the lowest index. None without streams.
    std::optional<OutputDeviceStreamInfo> preferredStream() const;
};

}  // namespace sorvane
