// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test audio files encoded at test time with FFmpeg: any container and encoder, a chosen rate,
// channel count and length, and samples from a function of (frame, channel).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace sorvane::testing {

struct AudioFixtureFormat {
    const char* muxer;    // FFmpeg muxer name: "wav", "aiff", "caf", "flac", "ipod", "mp3", "adts"
    const char* encoder;  // FFmpeg encoder name: "pcm_s16le", "flac", "alac", "aac", "libmp3lame", ...
};

using SampleFunction = std::function<float(std::int64_t frame, int channel)>;

// Writes the file; throws std::runtime_error when FFmpeg refuses.
void writeAudioFixture(const std::filesystem::path& path, AudioFixtureFormat format, int sampleRate, int channels,
                       std::int64_t frames, const SampleFunction& sample);

// A 16-bit-exact test signal: a different sawtooth on each channel, in steps of 1/32768.
float sawtoothSample(std::int64_t frame, int channel);

// A fresh, empty directory for one test, removed by the caller.
std::filesystem::path makeTestDirectory(const std::string& name);

}  // namespace sorvane::testing
