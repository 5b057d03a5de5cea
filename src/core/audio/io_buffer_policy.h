// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chooses how many frames per IO cycle a route asks of the audio hardware, and asks a device for it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_hardware.h"

namespace sorvane {

class IOBufferPolicy final {
public:
    static constexpr std::uint32_t musicFrames = 2048;
    static constexpr std::uint32_t lowLatencyFrames = 512;
    static constexpr std::uint32_t maxSupportedFrames = 4096;

    // The browsers whose identifiers (and every identifier continuing one) get low latency:
    // the original list first, then the same browsers' Linux identifiers.
    static const std::vector<std::string>& browserPrefixes();

    // The size for an application: 512 for video, non-music web apps and browsers, else 2048.
    static std::uint32_t preferredFrames(const std::optional<std::string>& bundleID,
                                         const std::optional<std::string>& displayName);

    // Fits frames into a device's allowed range, never above maxSupportedFrames.
    static std::uint32_t clamp(std::uint32_t frames, double minimum, double maximum);

    // Asks the device (0 = none) for frames, clamped to its range when it reports one; returns
    // the size in force afterwards, or none when nothing was set, and logs the outcome (category
    // "io-buffer"). Blocking; not real-time.
    static std::optional<std::uint32_t> apply(AudioHardware& hardware, std::uint32_t frames, AudioObjectId deviceID);

    IOBufferPolicy() = delete;
};

}  // namespace sorvane
