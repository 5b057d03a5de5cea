// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/output_device_info.h"

namespace sorvane {

// One pass keeps a pointer to the best stream so far, and comparing indexes at equal width makes
// the result independent of list order; the pointer stays null when there are no streams.
std::optional<OutputDeviceStreamInfo> OutputDeviceInfo::preferredStream() const {
    const OutputDeviceStreamInfo* best = nullptr;
    for (const auto& stream : streams) {
        if (!best || stream.channelCount > best->channelCount ||
            (stream.channelCount == best->channelCount && stream.streamIndex < best->streamIndex)) {
            best = &stream;
        }
    }
    return best ? std::optional(*best) : std::nullopt;
}

}  // namespace sorvane
