// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/stereo_float_stream.h"

#include <spa/param/audio/format-utils.h>

namespace sorvane::testing_tools {

// True means only that the connect request was accepted; the stream changes state later, as its
// loop runs.
bool connectStereoFloatStream(pw_stream* stream, pw_direction direction, std::uint32_t rate) {
    spa_audio_info_raw info{};
    info.format = SPA_AUDIO_FORMAT_F32;
    info.channels = 2;
    info.rate = rate;
    info.position[0] = SPA_AUDIO_CHANNEL_FL;
    info.position[1] = SPA_AUDIO_CHANNEL_FR;
    std::uint8_t storage[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
    // The built pod lies inside storage and params[0] points into it, so the buffer has to stay in
    // scope until the connect call returns.
    const spa_pod* params[1] = {spa_format_audio_raw_build(&builder, SPA_PARAM_EnumFormat, &info)};
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS |
                                                    PW_STREAM_FLAG_RT_PROCESS);
    return pw_stream_connect(stream, direction, PW_ID_ANY, flags, params, 1) >= 0;
}

}  // namespace sorvane::testing_tools
