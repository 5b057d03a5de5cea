// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_file_reader.h"

#include "core/audio/ffmpeg_libraries.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sorvane {

namespace {

// Decoders may reject single damaged packets; this many in a row means the stream is unreadable.
constexpr int kMaxConsecutiveBadPackets = 64;
// Decoded frames of up to this many samples per channel fit the buffer made at open.
constexpr int kInitialFrameCapacity = 8192;

std::string errorText(const FfmpegLibraries& ff, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff.av_strerror(code, text, sizeof text);
    return text;
}

AudioFileReader::Codec codecOf(AVCodecID id) {
    switch (id) {
        case AV_CODEC_ID_ALAC:
            return AudioFileReader::Codec::alac;
        case AV_CODEC_ID_FLAC:
            return AudioFileReader::Codec::flac;
        case AV_CODEC_ID_MP3:
            return AudioFileReader::Codec::mp3;
        case AV_CODEC_ID_AAC:
        case AV_CODEC_ID_AAC_LATM:
            return AudioFileReader::Codec::aac;
        // These three lie inside FFmpeg's PCM id range but hold companded samples, so they are
        // picked out before the range test below would call them linear.
        case AV_CODEC_ID_PCM_MULAW:
        case AV_CODEC_ID_PCM_ALAW:
        case AV_CODEC_ID_PCM_VIDC:
            return AudioFileReader::Codec::other;
        default:
            return id >= AV_CODEC_ID_FIRST_AUDIO && id < AV_CODEC_ID_ADPCM_IMA_QT ? AudioFileReader::Codec::linearPCM
                                                                                  : AudioFileReader::Codec::other;
    }
}

enum class Decoded {
    frame,
    end,
    failure
};

}  // namespace

// Holds the FFmpeg objects and the decoding state of one open file. `position` counts frames
// handed to the caller, not frames decoded; the frames of `pending` from pendingOffset up to
// pendingFrames are decoded but not yet delivered. The libraries must outlive this object, because
// its destructor calls through `ff`.
struct AudioFileReader::Impl {
    explicit Impl(const FfmpegLibraries& libraries) : ff(libraries) {}

    const FfmpegLibraries& ff;
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int streamIndex = -1;
    int rate = 0;
    int channels = 0;
    AVRational timeBase{0, 1};
    std::int64_t startTime = 0;
    std::int64_t declaredLength = 0;
    std::optional<std::int64_t> knownLength;
    std::int64_t position = 0;
    std::optional<std::int64_t> skipTo;  // after a seek: the first frame wanted
    bool draining = false;
    int resamplerInputFormat = -1;
    std::vector<float> pending;  // one decoded frame, interleaved
    std::int64_t pendingOffset = 0;
    std::int64_t pendingFrames = 0;
    Codec codec = Codec::other;
    std::optional<int> bitDepth;

    // Also cleans up after an openFile that threw halfway: the FFmpeg free functions accept
    // pointers that are still null.
    ~Impl() {
        ff.swr_free(&resampler);
        ff.av_frame_free(&frame);
        ff.av_packet_free(&packet);
        ff.avcodec_free_context(&decoder);
        ff.avformat_close_input(&format);
    }

    void openFile(const std::filesystem::path& path) {
        // A FIFO or a device named like an audio file would block the open until someone writes to it.
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::status(path, error).type();
        // A missing file is let through so that FFmpeg's open fails and supplies the error text.
        // status follows symbolic links, so a link to a regular file is accepted.
        if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
            throw OpenError("not a regular file");
        }
        int status = ff.avformat_open_input(&format, path.c_str(), nullptr, nullptr);
        if (status < 0) throw OpenError(errorText(ff, status));
        status = ff.avformat_find_stream_info(format, nullptr);
        if (status < 0) throw OpenError(errorText(ff, status));
        const AVCodec* codecImpl = nullptr;
        streamIndex = ff.av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codecImpl, 0);
        if (streamIndex < 0 || !codecImpl) throw OpenError("no audio stream that can be decoded");
        AVStream* stream = format->streams[streamIndex];
        decoder = ff.avcodec_alloc_context3(codecImpl);
        packet = ff.av_packet_alloc();
        frame = ff.av_frame_alloc();
        if (!decoder || !packet || !frame) throw OpenError("out of memory");
        status = ff.avcodec_parameters_to_context(decoder, stream->codecpar);
        if (status < 0) throw OpenError(errorText(ff, status));
        // Gives the decoder the unit of the packet timestamps, which it needs to adjust them when
        // it trims samples itself.
        decoder->pkt_timebase = stream->time_base;
        status = ff.avcodec_open2(decoder, codecImpl, nullptr);
        if (status < 0) throw OpenError(errorText(ff, status));
        channels = decoder->ch_layout.nb_channels;
        rate = decoder->sample_rate;
        if (channels <= 0) throw OpenError("no audio channels");
        if (rate <= 0) throw OpenError("no sample rate");
        timeBase = stream->time_base;
        // Timestamps need not begin at zero; frameStart subtracts this offset and setFramePosition
        // adds it back.
        startTime = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        // Needs `rate` and `timeBase`, set just above. Likewise `codec` must be set before
        // bitDepthOf, which reads the member.
        declaredLength = declaredFrames(stream);
        codec = codecOf(stream->codecpar->codec_id);
        bitDepth = bitDepthOf(stream->codecpar);
        pending.resize(static_cast<std::size_t>(kInitialFrameCapacity) * channels);
    }

    // Prefers the stream's own duration to the container's and returns 0 when neither is given. At
    // 48000 Hz, a stream duration of 2500 in units of 1/1000 s gives 120000 frames, as does a
    // container duration of 2500000 microseconds.
    std::int64_t declaredFrames(const AVStream* stream) const {
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
            return ff.av_rescale_q(stream->duration, timeBase, AVRational{1, rate});
        }
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
            return ff.av_rescale_q(format->duration, AVRational{1, AV_TIME_BASE}, AVRational{1, rate});
        }
        return 0;
    }

    // Only linear PCM has a bit depth of its own; compressed formats (lossless ones too) have none.
    std::optional<int> bitDepthOf(const AVCodecParameters* parameters) const {
        if (codec != Codec::linearPCM) return std::nullopt;
        const int bits = ff.av_get_bits_per_sample(parameters->codec_id);
        if (bits > 0) return bits;
        if (parameters->bits_per_raw_sample > 0) return parameters->bits_per_raw_sample;
        return std::nullopt;
    }

    // Builds a converter to interleaved float and keeps it until the decoder's sample format
    // changes. Rate and layout are the same on both sides, so the frame count does not change.
    bool prepareResampler() {
        if (resampler && resamplerInputFormat == frame->format) return true;
        ff.swr_free(&resampler);
        AVChannelLayout layout{};
        // A layout without a stated channel order is replaced by the default one for the channel
        // count.
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels != channels) {
            ff.av_channel_layout_default(&layout, channels);
        } else if (ff.av_channel_layout_copy(&layout, &frame->ch_layout) < 0) {
            return false;
        }
        const int status = ff.swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_FLT, rate, &layout,
                                                  static_cast<AVSampleFormat>(frame->format), rate, 0, nullptr);
        ff.av_channel_layout_uninit(&layout);
        if (status < 0 || ff.swr_init(resampler) < 0) return false;
        resamplerInputFormat = frame->format;
        return true;
    }

    // Converts the decoded frame into `pending`, dropping what lies before a seek target.
    Decoded takeFrame() {
        // Callers size their buffers and count frames by the values found at open, so a change of
        // channel count or rate in mid-stream is a failure rather than a silent switch.
        if (frame->ch_layout.nb_channels != channels || frame->sample_rate != rate) return Decoded::failure;
        if (!prepareResampler()) return Decoded::failure;
        const int samples = frame->nb_samples;
        const auto needed = static_cast<std::size_t>(samples) * channels;
        // The buffer only grows; pendingFrames, not its size, tells how much of it is valid.
        if (pending.size() < needed) pending.resize(needed);
        auto* out = reinterpret_cast<std::uint8_t*>(pending.data());
        const int converted =
            ff.swr_convert(resampler, &out, samples, const_cast<const std::uint8_t**>(frame->extended_data), samples);
        ff.av_frame_unref(frame);
        if (converted < 0) return Decoded::failure;
        pendingFrames = converted;
        pendingOffset = 0;
        return Decoded::frame;
    }

    // Start of the decoded frame, counted in frames from the beginning of the stream, or -1 when
    // it has no timestamp.
    std::int64_t frameStart() const {
        const std::int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return -1;
        return ff.av_rescale_q(pts - startTime, timeBase, AVRational{1, rate});
    }

    // Takes finished frames out of the decoder first and feeds it a packet only when it asks for
    // more, since one packet can yield several frames. When it returns Decoded::frame, at least
    // one undelivered frame is pending, so the loop in read always advances.
    Decoded decodeNext() {
        int badPackets = 0;
        for (;;) {
            int status = ff.avcodec_receive_frame(decoder, frame);
            if (status == 0) {
                // The timestamp must be read before takeFrame, which releases the frame.
                const std::int64_t start = skipTo ? frameStart() : -1;
                const Decoded result = takeFrame();
                if (result != Decoded::frame) return result;
                if (skipTo) {
                    // With a target of 10000, a 1024-frame block starting at 8192 gives a drop of
                    // 1808 and is discarded whole; the next, starting at 9216, gives 784 and
                    // leaves 240 frames. A block without a timestamp is taken to start at the
                    // target.
                    const std::int64_t drop = start < 0 ? 0 : *skipTo - start;
                    if (drop >= pendingFrames) continue;  // wholly before the target
                    pendingOffset = std::max<std::int64_t>(drop, 0);
                    skipTo.reset();
                }
                if (pendingFrames > pendingOffset) return Decoded::frame;
                continue;
            }
            if (status == AVERROR_EOF) return Decoded::end;
            // EAGAIN asks for more input, and once draining there is none left to give.
            if (status != AVERROR(EAGAIN) || draining) return Decoded::failure;
            status = ff.av_read_frame(format, packet);
            if (status < 0) {  // the end of the file, or a read error at a truncated end: drain the decoder
                draining = true;
                // A null packet tells the decoder that no input follows, so it releases the frames
                // it still holds back.
                if (ff.avcodec_send_packet(decoder, nullptr) < 0) return Decoded::end;
                continue;
            }
            if (packet->stream_index != streamIndex) {
                ff.av_packet_unref(packet);
                continue;
            }
            status = ff.avcodec_send_packet(decoder, packet);
            ff.av_packet_unref(packet);
            // The 64th rejected packet in a row falls through to the failure below; an accepted
            // packet resets the count.
            if (status == AVERROR_INVALIDDATA && ++badPackets < kMaxConsecutiveBadPackets) continue;
            if (status < 0) return Decoded::failure;
            badPackets = 0;
        }
    }

    // The position where decoding ended replaces the declared length from here on. Clearing the
    // pending range matters after a seek, when a block wholly before the target may still be lying
    // in the buffer.
    void markEnd() {
        knownLength = position;
        pendingFrames = pendingOffset = 0;
    }
};

AudioFileReader::AudioFileReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AudioFileReader::~AudioFileReader() = default;

std::unique_ptr<AudioFileReader> AudioFileReader::open(const std::filesystem::path& path) {
    const FfmpegLibraries* libraries = FfmpegLibraries::shared();
    if (!libraries) throw OpenError("FFmpeg's libraries could not be loaded");
    auto impl = std::make_unique<Impl>(*libraries);
    impl->openFile(path);
    // Decodes one block in advance, so a file that cannot be decoded fails here and not at the
    // first read. The block stays pending and `position` stays 0, so the first read delivers it.
    switch (impl->decodeNext()) {
        case Decoded::failure:
            throw OpenError("the audio could not be decoded");
        case Decoded::end:
            // Nothing decodable where the file declares audio: damaged rather than empty.
            if (impl->declaredLength > 0) throw OpenError("the audio could not be decoded");
            impl->markEnd();
            break;
        case Decoded::frame:
            break;
    }
    return std::unique_ptr<AudioFileReader>(new AudioFileReader(std::move(impl)));
}

double AudioFileReader::sampleRate() const {
    return impl_->rate;
}
int AudioFileReader::channelCount() const {
    return impl_->channels;
}
AudioFileReader::Codec AudioFileReader::codec() const {
    return impl_->codec;
}
std::optional<int> AudioFileReader::bitDepth() const {
    return impl_->bitDepth;
}
std::int64_t AudioFileReader::framePosition() const {
    return impl_->position;
}

std::int64_t AudioFileReader::declaredLengthFrames() const {
    return impl_->knownLength.value_or(impl_->declaredLength);
}

std::int64_t AudioFileReader::lengthFrames() const {
    if (impl_->knownLength) return *impl_->knownLength;
    // Until the end has been reached the length stays above the position, so a caller comparing
    // the two keeps reading when the declared length is too short: with 1000 declared and position
    // 1000 it is 1001.
    return std::max(impl_->declaredLength, impl_->position + 1);
}

void AudioFileReader::setFramePosition(std::int64_t frame) {
    Impl& d = *impl_;
    frame = std::clamp<std::int64_t>(frame, 0, lengthFrames());
    if (frame == d.position) return;
    // Converts frames to stream time: at 44100 Hz with a time base of 1/1000, frame 88200 becomes
    // 2000 plus the start time.
    const std::int64_t target = d.ff.av_rescale_q(frame, AVRational{1, d.rate}, d.timeBase) + d.startTime;
    // The target is also the upper limit, so the seek lands at or before it and decodeNext can
    // drop the surplus. If both calls fail, the position and the pending frames stay as they were.
    if (d.ff.avformat_seek_file(d.format, d.streamIndex, INT64_MIN, target, target, 0) < 0 &&
        d.ff.av_seek_frame(d.format, d.streamIndex, target, AVSEEK_FLAG_BACKWARD) < 0) {
        return;
    }
    // Discards what the decoder kept from the old place and lets it accept packets again after it
    // was drained.
    d.ff.avcodec_flush_buffers(d.decoder);
    d.draining = false;
    d.pendingFrames = d.pendingOffset = 0;
    d.skipTo = frame;
    d.position = frame;
}

// Returns fewer frames than asked for at the end of the stream, 0 when nothing is left, and -1
// only if decoding fails before a single frame was copied. Frames left over from a decoded block
// stay pending for the next call.
std::int64_t AudioFileReader::read(float* destination, std::int64_t maxFrames) {
    Impl& d = *impl_;
    std::int64_t done = 0;
    while (done < maxFrames) {
        if (d.pendingOffset >= d.pendingFrames) {
            // Once the end is known, reading there stops without asking the drained decoder again.
            if (d.knownLength && d.position >= *d.knownLength) break;
            const Decoded result = d.decodeNext();
            if (result == Decoded::failure) return done > 0 ? done : -1;
            if (result == Decoded::end) {
                d.markEnd();
                break;
            }
        }
        const std::int64_t count = std::min(maxFrames - done, d.pendingFrames - d.pendingOffset);
        // Offsets count frames, so they are multiplied by the channel count: after 100 stereo
        // frames, writing continues at float 200.
        std::memcpy(destination + done * d.channels, d.pending.data() + d.pendingOffset * d.channels,
                    static_cast<std::size_t>(count * d.channels) * sizeof(float));
        d.pendingOffset += count;
        d.position += count;
        done += count;
    }
    return done;
}

}  // namespace sorvane
