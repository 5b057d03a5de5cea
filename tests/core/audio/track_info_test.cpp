// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/track_info.h"

#include <gtest/gtest.h>

#include "audio_file_reader_fixtures.h"

namespace sorvane {
namespace {

using Codec = AudioFileReader::Codec;

// MP3, AAC, ALAC and FLAC are named by the codec even when the extension disagrees, as with MP3 in
// "m4a". Linear PCM and other codecs use the extension in capitals; without one, PCM falls back to
// "PCM" and the rest to an empty label.
TEST(TrackInfo, LabelsCodecsByFormatThenExtension) {
    struct Case {
        Codec codec;
        const char* extension;
        const char* label;
    };
    const Case cases[] = {
        {Codec::linearPCM, "wav", "WAV"}, {Codec::linearPCM, "", "PCM"},  {Codec::linearPCM, "aif", "AIF"},
        {Codec::mp3, "m4a", "MP3"},       {Codec::aac, "", "AAC"},        {Codec::alac, "caf", "ALAC"},
        {Codec::flac, "ogg", "FLAC"},     {Codec::other, "opus", "OPUS"}, {Codec::other, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " from \"" + c.extension + "\"");
        EXPECT_EQ(TrackInfo::codecLabelFor(c.codec, c.extension), c.label);
    }
}

TEST(TrackInfo, AverageBitRateIsSizeOverDuration) {
    // 8,000,000 bytes x 8 bits / 200 s = 320,000 bit/s, or 320 with a kilobit of 1000 bits.
    EXPECT_EQ(TrackInfo::averageBitrateKbpsFor(8'000'000, 200), 320);
    EXPECT_EQ(TrackInfo::averageBitrateKbpsFor(1'000'187, 8), 1000);  // 1000.187 rounds down
    EXPECT_EQ(TrackInfo::averageBitrateKbpsFor(62'500, 1), 500);
    // An unknown size, an empty file or a zero duration gives no rate, which also avoids dividing
    // by zero.
    EXPECT_EQ(TrackInfo::averageBitrateKbpsFor(std::nullopt, 200), std::nullopt);
    EXPECT_EQ(TrackInfo::averageBitrateKbpsFor(0, 200), std::nullopt);
    EXPECT_EQ(TrackInfo::averageBitrateKbpsFor(1000, 0), std::nullopt);
}

TEST(TrackInfo, DescribesAnOpenedFile) {
    const auto dir = testing::makeTestDirectory("track-info");
    const auto path = dir / "Artist - Song.v2.flac";
    // 24000 frames at 48000 Hz last 0.5 s, the duration expected below.
    testing::writeAudioFixture(path, {"flac", "flac"}, 48000, 2, 24000, testing::sawtoothSample);
    const auto reader = AudioFileReader::open(path);
    const auto info = TrackInfo::describe(*reader, path);
    EXPECT_EQ(info.url, path);
    // Only the last extension is removed, so the dot in "v2" survives.
    EXPECT_EQ(info.title, "Artist - Song.v2");
    EXPECT_DOUBLE_EQ(info.durationSeconds, 0.5);
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.bitDepth, std::nullopt);  // a compressed format has no bit depth of its own
    EXPECT_EQ(info.codecLabel, "FLAC");
    // The expected rate is worked out from the real file size, because the compressed size depends
    // on the encoder.
    EXPECT_EQ(info.averageBitrateKbps, TrackInfo::averageBitrateKbpsFor(std::filesystem::file_size(path), 0.5));
    EXPECT_EQ(TrackInfo::describe(*reader, path), info);

    // With no extension the label has to come from the codec, and 24-bit PCM does have a bit depth
    // to report.
    const auto bare = dir / "untitled";
    testing::writeAudioFixture(bare, {"wav", "pcm_s24le"}, 44100, 1, 4410, testing::sawtoothSample);
    const auto bareInfo = TrackInfo::describe(*AudioFileReader::open(bare), bare);
    EXPECT_EQ(bareInfo.codecLabel, "PCM");
    EXPECT_EQ(bareInfo.bitDepth, 24);
    EXPECT_EQ(bareInfo.title, "untitled");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sorvane
