// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/output_device_lookup.h"

#include "core/audio/output_device_info.h"

namespace sorvane {

// Turns a route's stored output choice into a concrete device, stream and format by asking the
// hardware afresh on each call. resolveRouteFormat ties the steps together: resolve finds the
// device, readDeviceUID its UID, outputStreams lists what it offers and selectStream picks from
// that list. A failed hardware read becomes an empty optional or an empty list, so callers cannot
// tell a failure from something that is absent.
std::optional<AudioObjectId> OutputDeviceLookup::defaultOutputDevice(AudioHardware& hardware) {
    const auto result = hardware.defaultOutputDevice();
    return result.ok() ? result.value : std::nullopt;
}

std::optional<AudioObjectId> OutputDeviceLookup::resolve(AudioHardware& hardware,
                                                         const std::optional<std::string>& uid) {
    if (!uid || uid->empty()) return defaultOutputDevice(hardware);
    // A UID that is given but not found ends in none; it does not move the route to the default
    // output.
    return lookup(hardware, *uid);
}

std::optional<AudioObjectId> OutputDeviceLookup::lookup(AudioHardware& hardware, const std::string& uid) {
    const auto result = hardware.translateUIDToDevice(uid);
    // The translation can succeed and still yield the unknown object, so success alone does not
    // prove that a device was found.
    if (!result.ok() || *result.value == kAudioObjectUnknown) return std::nullopt;
    return result.value;
}

std::optional<std::string> OutputDeviceLookup::readDeviceUID(AudioHardware& hardware, AudioObjectId deviceID) {
    const auto result = hardware.deviceUID(deviceID);
    return result.ok() ? result.value : std::nullopt;
}

std::optional<std::string> OutputDeviceLookup::name(AudioHardware& hardware, AudioObjectId deviceID) {
    const auto result = hardware.objectName(deviceID);
    return result.ok() ? result.value : std::nullopt;
}

std::optional<std::string> OutputDeviceLookup::name(AudioHardware& hardware, const std::string& uid) {
    if (uid.empty()) return std::nullopt;
    const auto device = lookup(hardware, uid);
    return device ? name(hardware, *device) : std::nullopt;
}

std::vector<OutputDeviceStreamInfo> OutputDeviceLookup::outputStreams(AudioHardware& hardware, AudioObjectId deviceID) {
    std::vector<OutputDeviceStreamInfo> streams;
    const auto list = hardware.deviceOutputStreams(deviceID);
    // A failed read looks like a device without streams, which lets resolveRouteFormat go on to
    // its stereo fallback if no stream index was requested.
    if (!list.ok()) return streams;
    for (std::size_t i = 0; i < list.value->size(); ++i) {
        const auto format = hardware.streamVirtualFormat((*list.value)[i]);
        if (!format.ok() || format.value->channelsPerFrame == 0) continue;
        const auto channels = static_cast<std::int64_t>(format.value->channelsPerFrame);
        // The index is the position in the full hardware list, so skipped streams leave gaps:
        // channel counts 2, 0, 6 give the indexes 0 and 2. It must not be used as a subscript into
        // the returned vector.
        streams.push_back({i, channels, OutputDeviceStreamInfo::layoutName(channels)});
    }
    return streams;
}

std::optional<OutputDeviceStreamInfo>
OutputDeviceLookup::selectStream(const std::vector<OutputDeviceStreamInfo>& streams,
                                 std::optional<std::uint64_t> requested, bool preferStereo) {
    // An explicit index outranks preferStereo, and it is matched by value because the list can
    // have gaps.
    if (requested) {
        for (const auto& stream : streams) {
            if (stream.streamIndex == *requested) return stream;
        }
        return std::nullopt;
    }
    if (preferStereo) {
        for (const auto& stream : streams) {
            // Only exactly two channels count as stereo. A device with just a 6-channel stream
            // gives none here, and resolveRouteFormat then falls back.
            if (stream.channelCount == 2) return stream;
        }
        return std::nullopt;
    }
    // The list is wrapped in a temporary device to reuse the preferredStream rule, which reads
    // nothing but the streams.
    return OutputDeviceInfo{0, {}, {}, false, streams}.preferredStream();
}

std::optional<RouteAudioFormat> OutputDeviceLookup::resolveRouteFormat(AudioHardware& hardware,
                                                                       const std::optional<std::string>& uid,
                                                                       std::optional<std::uint64_t> streamIndex,
                                                                       bool preferStereo) {
    const auto device = resolve(hardware, uid);
    if (!device) return std::nullopt;
    // The UID is read back from the device because a route on the default output has none of its
    // own to put into the format.
    const auto deviceUID = readDeviceUID(hardware, *device);
    if (!deviceUID) return std::nullopt;
    const auto stream = selectStream(outputStreams(hardware, *device), streamIndex, preferStereo);
    if (stream) {
        return RouteAudioFormat{*device,
                                *deviceUID,
                                stream->streamIndex,
                                stream->channelCount,
                                stream->layoutDescription,
                                RouteCaptureMode::multichannelStream};
    }
    // A stream asked for by index must exist; only the automatic choice may end in the stereo
    // fallback.
    if (streamIndex) return std::nullopt;
    RouteAudioFormat onDevice;
    onDevice.outputDeviceID = *device;
    onDevice.outputDeviceUID = *deviceUID;
    return RouteAudioFormat::stereoFallback(onDevice);
}

}  // namespace sorvane
