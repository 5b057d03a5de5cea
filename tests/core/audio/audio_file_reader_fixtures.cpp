// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio_file_reader_fixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <stdexcept>
#include <unistd.h>

namespace sorvane::testing {

namespace {

// Encodes a sample function into an audio file through FFmpeg, so that tests can decode real
// containers. writeAudioFixture opens muxer and encoder, then fills one frame at a time, sends it
// to the encoder and lets the Writer move finished packets into the file. A flush and the trailer
// must come last, or the end of the audio is lost. Negative FFmpeg statuses become exceptions, and
// the Writer's destructor then releases whatever had been set up.
void check(int status, const char* what) {
    if (status < 0) throw std::runtime_error(std::string("fixture: ") + what + " failed: " + std::to_string(status));
}

// Packed formats interleave channels in one plane, planar formats give each channel its own. In
// stereo, index 3 of channel 1 lands in slot 7 of plane 0 when packed, or slot 3 of plane 1 when
// planar.
void storeSample(AVFrame* frame, int index, int channel, int channels, float value) {
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av_sample_fmt_is_planar(format);
    const int slot = planar ? index : index * channels + channel;
    // extended_data also reaches planes beyond the fixed number that fits in the frame's data
    // array.
    std::uint8_t* base = frame->extended_data[planar ? channel : 0];
    const double clamped = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(value)));
    // Asking for the packed equivalent lets one case serve both layouts, since slot and base
    // already account for the difference.
    switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_S16:
            // Full scale is asymmetric: -1.0 becomes -32768, but +1.0 would give 32768 and
            // overflow, so it is capped at 32767.
            reinterpret_cast<std::int16_t*>(base)[slot] =
                static_cast<std::int16_t>(std::lrint(std::fmin(clamped * 32768.0, 32767.0)));
            break;
        case AV_SAMPLE_FMT_S32:
            reinterpret_cast<std::int32_t*>(base)[slot] =
                static_cast<std::int32_t>(std::llrint(std::fmin(clamped * 2147483648.0, 2147483647.0)));
            break;
        case AV_SAMPLE_FMT_FLT:
            reinterpret_cast<float*>(base)[slot] = static_cast<float>(clamped);
            break;
        case AV_SAMPLE_FMT_DBL:
            reinterpret_cast<double*>(base)[slot] = clamped;
            break;
        default:
            throw std::runtime_error("fixture: unsupported sample format");
    }
}

// 16-bit samples where the encoder takes them, so lossless files hold exactly the 16-bit signal.
AVSampleFormat preferredSampleFormat(const AVCodec* encoder) {
    if (!encoder->sample_fmts) return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = encoder->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == AV_SAMPLE_FMT_S16 || *f == AV_SAMPLE_FMT_S16P) return *f;
    }
    // With no 16-bit format on offer, the encoder's first listed format is used, and storeSample
    // throws if it cannot write that one.
    return encoder->sample_fmts[0];
}

struct Writer {
    AVFormatContext* output = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();

    // The free functions accept null, so a half-built Writer can be destroyed after a throw. The
    // file is closed before the format context goes, because its handle is reached through that
    // context. The stream belongs to the context and is not freed separately.
    ~Writer() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (output && output->pb) avio_closep(&output->pb);
        avformat_free_context(output);
    }

    void drain() {
        for (;;) {
            const int status = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants another frame, and EOF means it is fully flushed;
            // both are normal ends of the loop.
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
            check(status, "receive packet");
            // Writing the header may replace the stream's time base, so timestamps are converted
            // from the encoder's. With a 1/1000 stream base, pts 44100 at 44.1 kHz becomes 1000.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(output, packet), "write packet");
        }
    }
};

}  // namespace

void writeAudioFixture(const std::filesystem::path& path, AudioFixtureFormat format, int sampleRate, int channels,
                       std::int64_t frames, const SampleFunction& sample) {
    Writer w;
    check(avformat_alloc_output_context2(&w.output, nullptr, format.muxer, path.c_str()), "output context");
    const AVCodec* encoder = avcodec_find_encoder_by_name(format.encoder);
    if (!encoder) throw std::runtime_error(std::string("fixture: no encoder ") + format.encoder);
    w.stream = avformat_new_stream(w.output, nullptr);
    w.codec = avcodec_alloc_context3(encoder);
    w.codec->sample_rate = sampleRate;
    av_channel_layout_default(&w.codec->ch_layout, channels);
    w.codec->sample_fmt = preferredSampleFormat(encoder);
    w.codec->bit_rate = 96000;
    w.codec->time_base = AVRational{1, sampleRate};
    // Some containers store codec setup data in their own header. The flag has to be set before
    // the encoder is opened to have an effect.
    if (w.output->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(w.codec, encoder, nullptr), "open encoder");
    // The parameters are copied after opening, because opening fills in the setup data that the
    // header needs.
    check(avcodec_parameters_from_context(w.stream->codecpar, w.codec), "parameters");
    w.stream->time_base = AVRational{1, sampleRate};
    check(avio_open(&w.output->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
    check(avformat_write_header(w.output, nullptr), "header");

    // Encoders with a fixed frame size must be fed that size; those reporting 0, such as PCM, take
    // any, so 1024 is used.
    const int chunk = w.codec->frame_size > 0 ? w.codec->frame_size : 1024;
    for (std::int64_t start = 0; start < frames; start += chunk) {
        const int count = static_cast<int>(std::min<std::int64_t>(chunk, frames - start));
        // The encoder may still hold a reference to the previous buffer, so each round drops the
        // frame's own and allocates a new one.
        av_frame_unref(w.frame);
        w.frame->nb_samples = count;
        w.frame->format = w.codec->sample_fmt;
        w.frame->sample_rate = sampleRate;
        check(av_channel_layout_copy(&w.frame->ch_layout, &w.codec->ch_layout), "layout");
        check(av_frame_get_buffer(w.frame, 0), "frame buffer");
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c) storeSample(w.frame, i, c, channels, sample(start + i, c));
        }
        w.frame->pts = start;
        check(avcodec_send_frame(w.codec, w.frame), "send frame");
        w.drain();
    }
    // A null frame tells the encoder that no more input follows, so it releases the packets it was
    // holding back.
    check(avcodec_send_frame(w.codec, nullptr), "flush");
    w.drain();
    check(av_write_trailer(w.output), "trailer");
}

float sawtoothSample(std::int64_t frame, int channel) {
    // Each channel gets its own period and offset, so swapped channels show up. Channel 0 runs
    // from -100 to 99 and starts at -100 * 64 / 32768 = -0.1953125; channel 1 has period 237.
    const std::int64_t period = 200 + 37 * channel;
    const auto step = static_cast<int>((frame + 13 * channel) % period) - static_cast<int>(period / 2);
    return static_cast<float>(step * 64) / 32768.0f;
}

std::filesystem::path makeTestDirectory(const std::string& name) {
    // The process id keeps test processes running side by side apart, and remove_all clears
    // leftovers of an earlier process that had the same id.
    auto dir = std::filesystem::temp_directory_path() / ("zephra-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace sorvane::testing
