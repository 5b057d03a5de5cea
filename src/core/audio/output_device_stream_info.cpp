// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/output_device_stream_info.h"

namespace sorvane {

// Chooses the label by channel count alone, without looking at the actual speaker arrangement; a
// count without its own case, such as 4, becomes "4 ch".
std::string OutputDeviceStreamInfo::layoutName(std::int64_t channelCount) {
    switch (channelCount) {
        case 1:
            return "Mono";
        case 2:
            return "Stereo";
        case 6:
            return "5.1";
        case 8:
            return "7.1";
        case 10:
            return "7.1.2";
        case 12:
            return "7.1.4";
        default:
            return std::to_string(channelCount) + " ch";
    }
}

}  // namespace sorvane
