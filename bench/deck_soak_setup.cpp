// SPDX-License-Identifier: GPL-3.0-or-later
// What the deck soak (deck_soak.sh) sets up before it starts zephra: a long FLAC track for the deck,
// encoded with FFmpeg's own FLAC encoder, and a desk with a route for each of given applications, set
// to on, with the onboarding behind it.
//   sorvane_deck_soak_setup flac FILE SECONDS
//   sorvane_deck_soak_setup routes CONFIG_HOME BUNDLE_ID...
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
}

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/models/app_route.h"
#include "core/store/route_state_persistence.h"
#include "core/support/settings_registry.h"
#include "core/support/user_defaults.h"
#include "core/support/uuid.h"

namespace sorvane {
namespace {

// Does one of two separate jobs, picked in main by the first word. writeFlac synthesizes a tone
// frame by frame; encode hands each frame to the encoder and moves the finished packets into the
// file, and a final null frame empties the encoder before the trailer. seedRoutes instead writes
// routes and onboarding settings to one defaults file. The exit code is 0 when done, 1 when the
// track could not be written and 2 for wrong words.
constexpr int trackRate = 44100;

// These deleters let writeFlac return early at any step without leaking. The FFmpeg calls null the
// pointer they are given, which here is just the parameter's copy.
struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FormatContextFree {
    void operator()(AVFormatContext* format) const {
        // avformat_free_context does not close the file avio_open opened, so that happens first.
        // pb is still null if writeFlac returned before opening it.
        if (format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

// A 220 Hz tone that swells four times a second, as 16-bit stereo.
std::int16_t toneSample(std::int64_t frame) {
    const double t = static_cast<double>(frame) / trackRate;
    // The swell runs from 0.1 to 1.0, so peaks range from 900 to 9000 and fit 16 bits: at t = 1/16
    // s the inner sine is 1 and the swell 1.0, at 3/16 s it is -1 and the swell 0.1.
    const double swell = 0.55 + 0.45 * std::sin(2 * std::numbers::pi * 4 * t);
    return static_cast<std::int16_t>(std::lround(9000 * swell * std::sin(2 * std::numbers::pi * 220 * t)));
}

// Returns false so a caller can report and leave in one statement. Only a negative code is turned
// into FFmpeg's text; with the default 0 that part stays empty.
bool fail(const char* what, int code = 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code < 0) av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "deck soak setup: %s %s\n", what, text);
    return false;
}

// Sends `frame` (null to drain) and writes every packet the encoder has ready.
bool encode(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame, AVPacket* packet) {
    if (const int sent = avcodec_send_frame(codec, frame); sent < 0) return fail("encoding failed:", sent);
    for (;;) {
        const int received = avcodec_receive_packet(codec, packet);
        // Both are normal ends: EAGAIN means the encoder wants another frame first, EOF that it is
        // fully drained after the null frame.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return fail("encoding failed:", received);
        // The muxer may choose another time base for the stream when the header is written, so
        // timestamps are converted from the codec's.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the next turn of
        // the loop can reuse it.
        if (const int written = av_interleaved_write_frame(format, packet); written < 0)
            return fail("writing failed:", written);
    }
}

bool writeFlac(const std::string& path, std::int64_t seconds) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_FLAC);
    if (!encoder) return fail("FFmpeg has no FLAC encoder");
    AVFormatContext* rawFormat = nullptr;
    if (const int made = avformat_alloc_output_context2(&rawFormat, nullptr, "flac", path.c_str()); made < 0)
        return fail("no FLAC muxer:", made);
    std::unique_ptr<AVFormatContext, FormatContextFree> format(rawFormat);
    std::unique_ptr<AVCodecContext, CodecContextFree> codec(avcodec_alloc_context3(encoder));
    codec->sample_fmt = AV_SAMPLE_FMT_S16;
    codec->sample_rate = trackRate;
    // One tick is one sample per channel, so a frame's pts is simply the index of its first
    // sample.
    codec->time_base = AVRational{1, trackRate};
    av_channel_layout_default(&codec->ch_layout, 2);
    if (const int opened = avcodec_open2(codec.get(), encoder, nullptr); opened < 0)
        return fail("the FLAC encoder did not open:", opened);

    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    stream->time_base = codec->time_base;
    // Copied after avcodec_open2, so the stream also carries what the encoder settled while
    // opening, and before the header, which is written from it.
    avcodec_parameters_from_context(stream->codecpar, codec.get());
    av_dict_set(&format->metadata, "title", "Soak Tone", 0);
    av_dict_set(&format->metadata, "artist", "Zephra Bench", 0);
    if (const int opened = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE); opened < 0)
        return fail("the file did not open:", opened);
    if (const int written = avformat_write_header(format.get(), nullptr); written < 0)
        return fail("the header was not written:", written);

    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    // The encoder sets frame_size on opening; 0 means it asks for no fixed size.
    const int block = codec->frame_size > 0 ? codec->frame_size : 4096;
    const std::int64_t total = seconds * trackRate;
    for (std::int64_t at = 0; at < total; at += block) {
        // The last frame holds only what remains: with blocks of 4096, one second gives ten full
        // frames and one of 3140.
        frame->nb_samples = static_cast<int>(std::min<std::int64_t>(block, total - at));
        frame->format = codec->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        // Allocates by the format, layout and sample count set just above, so those must come
        // first.
        if (const int got = av_frame_get_buffer(frame.get(), 0); got < 0) return fail("no frame buffer:", got);
        auto* samples = reinterpret_cast<std::int16_t*>(frame->data[0]);
        // S16 is interleaved, so both channels of sample i sit side by side in data[0], at 2i and
        // 2i + 1.
        for (int i = 0; i < frame->nb_samples; ++i) samples[2 * i] = samples[2 * i + 1] = toneSample(at + i);
        frame->pts = at;
        if (!encode(codec.get(), format.get(), stream, frame.get(), packet.get())) return false;
        // Drops this frame's buffer, which the encoder may still reference, and resets the fields;
        // that is why each turn sets them again and gets a new buffer.
        av_frame_unref(frame.get());
    }
    // Packets the encoder still holds must reach the file before the trailer finishes it.
    if (!encode(codec.get(), format.get(), stream, nullptr, packet.get())) return false;
    if (const int written = av_write_trailer(format.get()); written < 0)
        return fail("the trailer was not written:", written);
    return true;
}

// Routes that are on for each of `bundleIDs`, the first one selected. A stored route starts idle: the
// soak switches it on in the window.
void seedRoutes(const std::filesystem::path& configHome, const std::vector<std::string>& bundleIDs) {
    support::UserDefaults defaults(configHome / "Zephra" / "defaults.json");
    RouteStatePersistence::State state;
    for (const std::string& bundleID : bundleIDs) {
        // Each route gets its own random ID, so a bundle ID given twice makes two routes.
        AppRoute route(support::Uuid::random(), bundleID, bundleID, std::nullopt, std::nullopt);
        route.activationMode = RouteActivationMode::on;
        state.routes.push_back(route);
    }
    // front() needs at least one route; main ensures it by asking for three or more words.
    state.selectedRouteID = state.routes.front().id;
    RouteStatePersistence(defaults).write(*RouteStatePersistence::encode(state));
    settings::onboardingCompleted.write(defaults, true);
    settings::onboardingCampaign.write(defaults, std::string(settings::currentOnboardingCampaign));
}

// Returns the exit code for wrong words, so main can return the call itself.
int usage() {
    std::fprintf(stderr, "usage: sorvane_deck_soak_setup flac FILE SECONDS\n"
                         "       sorvane_deck_soak_setup routes CONFIG_HOME BUNDLE_ID...\n");
    return 2;
}

}  // namespace
}  // namespace sorvane

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "flac") {
        std::int64_t seconds = 0;
        const auto [end, error] = std::from_chars(args[2].data(), args[2].data() + args[2].size(), seconds);
        // from_chars stops at the first character that is no digit, so the end is checked too:
        // "90s" stops at the "s" and is refused. A number too large sets error, and "0" or "-5"
        // fails the last test.
        if (error != std::errc() || end != args[2].data() + args[2].size() || seconds <= 0) return sorvane::usage();
        return sorvane::writeFlac(args[1], seconds) ? 0 : 1;
    }
    if (args.size() >= 3 && args[0] == "routes") {
        sorvane::seedRoutes(args[1], {args.begin() + 2, args.end()});
        return 0;
    }
    return sorvane::usage();
}
