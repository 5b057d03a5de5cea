// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stateless output-device queries: resolves what a route stores about its output (a device UID or
// nothing, an optional stream index) and the multichannel preference into a RouteAudioFormat.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/output_device_stream_info.h"
#include "core/audio/route_audio_format.h"
#include "platform/audio_hardware.h"

namespace sorvane {

class OutputDeviceLookup {
public:
    OutputDeviceLookup() = delete;

    // The system default output device; none only when it cannot be read (0 is passed on).
    static std::optional<AudioObjectId> defaultOutputDevice(AudioHardware& hardware);
    // An absent or empty UID means the default output device.
    static std::optional<AudioObjectId> resolve(AudioHardware& hardware, const std::optional<std::string>& uid);
    static std::optional<std::string> readDeviceUID(AudioHardware& hardware, AudioObjectId deviceID);
    static std::optional<std::string> name(AudioHardware& hardware, AudioObjectId deviceID);
    // None for an empty or unknown UID (no fall-back to the default device).
    static std::optional<std::string> name(AudioHardware& hardware, const std::string& uid);
    // The device's output streams that report channels, indexed over all its output streams.
    static std::vector<OutputDeviceStreamInfo> outputStreams(AudioHardware& hardware, AudioObjectId deviceID);
    static std::optional<OutputDeviceStreamInfo> selectStream(const std::vector<OutputDeviceStreamInfo>& streams,
                                                              std::optional<std::uint64_t> requested,
                                                              bool preferStereo);
    static std::optional<RouteAudioFormat> resolveRouteFormat(AudioHardware& hardware,
                                                              const std::optional<std::string>& uid,
                                                              std::optional<std::uint64_t> streamIndex,
                                                              bool preferStereo);

private:
    static std::optional<AudioObjectId> lookup(AudioHardware& hardware, const std::string& uid);
};

}  // namespace sorvane
