// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/ffmpeg_libraries.h"

#include <dlfcn.h>

#include <optional>
#include <string>

namespace sorvane {
namespace {

// The library of the major version this was built against, e.g. "libavformat.so.59".
void* openLibrary(const char* name, int majorVersion) {
    const std::string file = std::string(name) + ".so." + std::to_string(majorVersion);
    // RTLD_NOW binds every symbol here, so a library with unmet dependencies gives null in this
    // call instead of failing later in the middle of decoding. RTLD_LOCAL keeps its names out of
    // lookups by libraries loaded later.
    return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// Takes the pointer type from the field it fills, so the cast follows FFmpeg's own declaration. A
// missing name leaves the field null and returns false.
template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Yields a full table or nothing, so a caller can use a field without a null check. The library
// handles stay open after success, because the table's pointers lead into the mapped code.
std::optional<FfmpegLibraries> load() {
    void* util = openLibrary("libavutil", LIBAVUTIL_VERSION_MAJOR);
    void* resample = openLibrary("libswresample", LIBSWRESAMPLE_VERSION_MAJOR);
    void* codec = openLibrary("libavcodec", LIBAVCODEC_VERSION_MAJOR);
    void* format = openLibrary("libavformat", LIBAVFORMAT_VERSION_MAJOR);
    if (!util || !resample || !codec || !format) return std::nullopt;
    FfmpegLibraries f{};
    // The chain stops at the first missing name and leaves the fields after it null, so an
    // incomplete table must not be returned. The cast accepts any address: a name paired with the
    // wrong field would still compile, so keep the two identical.
    const bool complete =
        resolve(format, "avformat_open_input", f.avformat_open_input) &&
        resolve(format, "avformat_find_stream_info", f.avformat_find_stream_info) &&
        resolve(format, "avformat_close_input", f.avformat_close_input) &&
        resolve(format, "avformat_seek_file", f.avformat_seek_file) &&
        resolve(format, "av_find_best_stream", f.av_find_best_stream) &&
        resolve(format, "av_read_frame", f.av_read_frame) && resolve(format, "av_seek_frame", f.av_seek_frame) &&
        resolve(codec, "avcodec_alloc_context3", f.avcodec_alloc_context3) &&
        resolve(codec, "avcodec_free_context", f.avcodec_free_context) &&
        resolve(codec, "avcodec_parameters_to_context", f.avcodec_parameters_to_context) &&
        resolve(codec, "avcodec_open2", f.avcodec_open2) &&
        resolve(codec, "avcodec_send_packet", f.avcodec_send_packet) &&
        resolve(codec, "avcodec_receive_frame", f.avcodec_receive_frame) &&
        resolve(codec, "avcodec_flush_buffers", f.avcodec_flush_buffers) &&
        resolve(codec, "av_packet_alloc", f.av_packet_alloc) && resolve(codec, "av_packet_free", f.av_packet_free) &&
        resolve(codec, "av_packet_unref", f.av_packet_unref) &&
        resolve(codec, "av_get_bits_per_sample", f.av_get_bits_per_sample) &&
        resolve(resample, "swr_alloc_set_opts2", f.swr_alloc_set_opts2) && resolve(resample, "swr_init", f.swr_init) &&
        resolve(resample, "swr_convert", f.swr_convert) && resolve(resample, "swr_free", f.swr_free) &&
        resolve(util, "av_frame_alloc", f.av_frame_alloc) && resolve(util, "av_frame_free", f.av_frame_free) &&
        resolve(util, "av_frame_unref", f.av_frame_unref) &&
        resolve(util, "av_channel_layout_default", f.av_channel_layout_default) &&
        resolve(util, "av_channel_layout_copy", f.av_channel_layout_copy) &&
        resolve(util, "av_channel_layout_uninit", f.av_channel_layout_uninit) &&
        resolve(util, "av_dict_get", f.av_dict_get) && resolve(util, "av_rescale_q", f.av_rescale_q) &&
        resolve(util, "av_strerror", f.av_strerror);
    if (!complete) return std::nullopt;
    return f;
}

}  // namespace

const FfmpegLibraries* FfmpegLibraries::shared() {
    // A local static is initialised once, and threads that call meanwhile wait for it. A failed
    // load is stored too, so later calls return null without another attempt.
    static const std::optional<FfmpegLibraries> libraries = load();
    return libraries ? &*libraries : nullptr;
}

}  // namespace sorvane
