// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One usable output stream of an output device: its position among the device's output streams,
// its channel count and the layout name shown for that count.
#include <cstdint>
#include <string>

namespace sorvane {

struct OutputDeviceStreamInfo {
    std::uint64_t streamIndex = 0;
    std::int64_t channelCount = 0;
    std::string layoutDescription;

    std::uint64_t id() const { return streamIndex; }
    bool operator==(const OutputDeviceStreamInfo&) const = default;

    // "Mono", "Stereo", "5.1", "7.1", "7.1.2", "7.1.4", otherwise the count followed by " ch".
    static std::string layoutName(std::int64_t channelCount);
};

}  // namespace sorvane
