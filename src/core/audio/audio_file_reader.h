// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads an audio file (FLAC, AAC and ALAC in M4A, MP3, WAV, AIFF, ADTS AAC, CAF) with FFmpeg as
// interleaved 32-bit float frames at the file's own rate and channel count, from any frame position.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace sorvane {

class AudioFileReader {
public:
    // How the file's audio is coded.
    enum class Codec {
        alac,
        flac,
        mp3,
        aac,
        linearPCM,
        other
    };

    // Why a file could not be opened; what() is a short description without the file name.
    struct OpenError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Opens the file and decodes its first frames, so a file that cannot be decoded fails here.
    static std::unique_ptr<AudioFileReader> open(const std::filesystem::path& path);
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    double sampleRate() const;
    int channelCount() const;
    Codec codec() const;
    // Bits per sample of linear PCM; none for every compressed format, lossless or not.
    std::optional<int> bitDepth() const;
    // The length the file declares, in frames, as known when it was opened.
    std::int64_t declaredLengthFrames() const;
    // The length in frames: exact once the end has been decoded; before that the declared length,
    // or one frame past the position while decoding has run beyond it.
    std::int64_t lengthFrames() const;
    std::int64_t framePosition() const;
    // Moves to a frame, clamped to 0 ... lengthFrames().
    void setFramePosition(std::int64_t frame);
    // Reads up to `maxFrames` frames into `destination` (room for maxFrames × channelCount floats)
    // and advances the position. Returns the frames read (0 at the end), or -1 when decoding failed.
    std::int64_t read(float* destination, std::int64_t maxFrames);

private:
    struct Impl;
    explicit AudioFileReader(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace sorvane
