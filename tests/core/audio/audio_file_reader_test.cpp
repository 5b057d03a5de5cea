// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_file_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "audio_file_reader_fixtures.h"
#include "support/fifo_reader_watch.h"

namespace sorvane {
namespace {

using testing::AudioFixtureFormat;
using testing::sawtoothSample;
using Codec = AudioFileReader::Codec;

// Checks an audio file reader on files encoded during the test, so expected samples come from the
// same sawtooth function that filled them. The cases cover decoding to interleaved floats,
// seeking, and refusing what is missing, damaged or not a regular file. Each case works in its own
// directory, made before and removed after it. Reads and positions count frames, so sample indices
// are multiplied by the channel count.
class AudioFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testing::makeTestDirectory("reader"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::vector<float> readAll(AudioFileReader& reader) {
        std::vector<float> all;
        std::vector<float> chunk(4096 * reader.channelCount());
        for (;;) {
            const auto n = reader.read(chunk.data(), 4096);
            EXPECT_GE(n, 0);
            // Zero is the end of the file. A negative result also leaves the loop, after the
            // expectation has recorded it, so a failing reader cannot keep the test spinning.
            if (n <= 0) return all;
            // Only the first n frames of the chunk are new; a short read leaves older samples
            // behind them.
            all.insert(all.end(), chunk.begin(), chunk.begin() + n * reader.channelCount());
        }
    }

    std::filesystem::path dir_;
};

TEST_F(AudioFileReaderTest, DecodesEveryContainerToInterleavedFloat) {
    struct Case {
        const char* file;
        AudioFixtureFormat format;
        int rate;
        int channels;
        Codec codec;
        // Empty for the compressed codecs, including lossless ones; only linear PCM reports a
        // depth.
        std::optional<int> bitDepth;
        // Selects exact comparison of length and samples, or only a loose check of the length.
        bool lossless;
    };
    const Case cases[] = {
        {"a.wav", {"wav", "pcm_s16le"}, 44100, 2, Codec::linearPCM, 16, true},
        {"b.wav", {"wav", "pcm_f32le"}, 48000, 1, Codec::linearPCM, 32, true},
        {"c.aiff", {"aiff", "pcm_s16be"}, 22050, 2, Codec::linearPCM, 16, true},
        {"d.caf", {"caf", "pcm_s24le"}, 96000, 2, Codec::linearPCM, 24, true},
        {"e.flac", {"flac", "flac"}, 44100, 6, Codec::flac, std::nullopt, true},
        {"f.m4a", {"ipod", "alac"}, 48000, 2, Codec::alac, std::nullopt, true},
        {"g.m4a", {"ipod", "aac"}, 44100, 2, Codec::aac, std::nullopt, false},
        {"h.mp3", {"mp3", "libmp3lame"}, 44100, 2, Codec::mp3, std::nullopt, false},
        {"i.aac", {"adts", "aac"}, 48000, 1, Codec::aac, std::nullopt, false},
    };
    constexpr std::int64_t kFrames = 9000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = dir_ / c.file;
        testing::writeAudioFixture(path, c.format, c.rate, c.channels, kFrames, sawtoothSample);
        const auto reader = AudioFileReader::open(path);
        EXPECT_EQ(reader->sampleRate(), c.rate);
        EXPECT_EQ(reader->channelCount(), c.channels);
        EXPECT_EQ(reader->codec(), c.codec);
        EXPECT_EQ(reader->bitDepth(), c.bitDepth);
        const auto samples = readAll(*reader);
        const auto frames = static_cast<std::int64_t>(samples.size()) / c.channels;
        // Once everything is read, length and position must both match what was delivered, also
        // for lossy files whose frame count differs from the input.
        EXPECT_EQ(reader->lengthFrames(), frames);
        EXPECT_EQ(reader->framePosition(), frames);
        if (!c.lossless) {
            // Lossy encoders pad the start and end of the signal, so the length may be off by some
            // frames and the samples are not compared.
            EXPECT_NEAR(static_cast<double>(frames), kFrames, 2200);
            continue;
        }
        EXPECT_EQ(frames, kFrames);
        EXPECT_EQ(reader->declaredLengthFrames(), kFrames);
        // Steps of 97 frames hit different points of each channel's sawtooth. The bound uses the
        // smaller count, so a file that decodes too short fails above without indexing past the
        // samples.
        for (std::int64_t f = 0; f < std::min<std::int64_t>(frames, kFrames); f += 97) {
            for (int ch = 0; ch < c.channels; ++ch) EXPECT_EQ(samples[f * c.channels + ch], sawtoothSample(f, ch)) << f;
        }
    }
}

TEST_F(AudioFileReaderTest, SeeksToExactFramesOfLosslessFiles) {
    for (const AudioFixtureFormat format : {AudioFixtureFormat{"wav", "pcm_s16le"}, AudioFixtureFormat{"flac", "flac"},
                                            AudioFixtureFormat{"ipod", "alac"}}) {
        SCOPED_TRACE(format.encoder);
        // The muxer name doubles as the extension except for "ipod". Comparing with a std::string
        // compares text and not pointers.
        const auto path = dir_ / (std::string("seek.") + (format.muxer == std::string("ipod") ? "m4a" : format.muxer));
        testing::writeAudioFixture(path, format, 44100, 2, 30000, sawtoothSample);
        const auto reader = AudioFileReader::open(path);
        std::vector<float> chunk(2 * 16);
        // The targets jump backward as well as forward and include the first frame. 29990 lies 10
        // frames before the end, so a read of 16 returns only 10.
        for (const std::int64_t target : {25000, 4321, 0, 29990, 12345}) {
            SCOPED_TRACE("frame " + std::to_string(target));
            reader->setFramePosition(target);
            EXPECT_EQ(reader->framePosition(), target);
            const auto n = reader->read(chunk.data(), 16);
            EXPECT_EQ(n, std::min<std::int64_t>(16, 30000 - target));
            // Only the right channel is compared. Its sawtooth differs from the left one, so a
            // seek that is off by a frame or a channel would be noticed.
            for (int i = 0; i < n; ++i) EXPECT_EQ(chunk[2 * i + 1], sawtoothSample(target + i, 1)) << "sample " << i;
        }
        // Positions outside the file are clamped: beyond the end, a read gives 0 frames and the
        // position is 30000, while a negative target becomes 0.
        reader->setFramePosition(1'000'000);
        EXPECT_EQ(reader->read(chunk.data(), 16), 0);
        EXPECT_EQ(reader->framePosition(), 30000);
        reader->setFramePosition(-5);
        EXPECT_EQ(reader->framePosition(), 0);
    }
}

TEST_F(AudioFileReaderTest, RefusesFilesThatCannotBeOpenedOrDecoded) {
    const auto garbage = dir_ / "noise.flac";
    std::ofstream(garbage) << std::string(5000, '\x5a');
    const auto empty = dir_ / "empty.mp3";
    std::ofstream(empty) << "";
    const auto brokenFlac = dir_ / "broken.flac";
    testing::writeAudioFixture(brokenFlac, {"flac", "flac"}, 44100, 2, 20000, sawtoothSample);
    {  // keep the stream header, overwrite every audio frame with noise
        // Opening for both input and output keeps the existing bytes; output alone would truncate
        // the file and lose the header.
        std::fstream f(brokenFlac, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        // Writing exactly the remaining size keeps the file length unchanged, so the refusal comes
        // from the content and not from truncation.
        f << std::string(std::filesystem::file_size(brokenFlac) - 200, '\x11');
    }
    for (const auto& path : {dir_ / "missing.wav", garbage, empty, brokenFlac}) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_THROW(AudioFileReader::open(path), AudioFileReader::OpenError);
    }
    try {
        // The loop above has already shown that this path throws, so this block only needs to
        // check the text.
        AudioFileReader::open(dir_ / "missing.wav");
    } catch (const AudioFileReader::OpenError& error) {
        EXPECT_STREQ(error.what(), "No such file or directory");
    }
}

// Nobody writes to the pipe: opening it as audio would block the caller for ever (the watch ends such
// a wait and reports the open).
TEST_F(AudioFileReaderTest, RefusesAPipeNamedLikeAnAudioFileWithoutOpeningIt) {
    const auto pipe = dir_ / "stream.flac";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The directory itself is tried as well, since it must be refused with the same message as the
    // pipe.
    for (const auto& path : {pipe, dir_}) {
        SCOPED_TRACE(path.filename().string());
        const bool opened = testing::callOpensFifo(pipe, [&] {
            try {
                AudioFileReader::open(path);
                ADD_FAILURE() << "opened";
            } catch (const AudioFileReader::OpenError& error) {
                EXPECT_STREQ(error.what(), "not a regular file");
            }
        });
        // The right exception alone is not enough: the pipe must not have been opened on the way
        // to it.
        EXPECT_FALSE(opened);
    }
}

}  // namespace
}  // namespace sorvane
