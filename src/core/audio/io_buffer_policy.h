#pragma once
// Chooses how many frames per IO cycle a route asks of the audio hardware, and asks a device for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/audio_hardware.h"

namespace sorvane {

class IOBufferPolicy final {
public:
    static constexpr std::uint32_t musicFrames = 2048;
    static constexpr std::uint32_t lowLatencyFrames = 512;
    static constexpr std::uint32_t maxSupportedFrames = 4096;

    // Fits frames into a device's allowed range, never above maxSupportedFrames.
    static std::uint32_t clamp(std::uint32_t frames, double minimum, double maximum);

    // Asks the device (0 = none) for frames, clamped to its range when it reports one; returns
    // the size in force afterwards, or none when nothing was set. Blocking; not real-time.
    static std::optional<std::uint32_t> apply(AudioHardware& hardware, std::uint32_t frames, AudioObjectId deviceID);

    // Where the policy's info lines go (category "io-buffer"); by default standard error.
    using LogSink = std::function<void(const std::string& line)>;
    static void setLogSink(LogSink sink);

    IOBufferPolicy() = delete;
};

}  // namespace sorvane
