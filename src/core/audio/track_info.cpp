// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/track_info.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cmath>
#include <system_error>

namespace sorvane {

namespace {

// Builds the description of an audio file from its opened reader and its path. describe() takes
// the format from the reader, derives the duration from length and rate, and needs that duration
// before it can work out the average bit rate from the file's size.
std::string uppercased(const std::string& text) {
    std::string result;
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

// The error_code overload reports a missing or unreadable file as no value instead of throwing.
std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return size;
}

}  // namespace

std::string TrackInfo::codecLabelFor(AudioFileReader::Codec codec, const std::string& extension) {
    using Codec = AudioFileReader::Codec;
    switch (codec) {
        case Codec::alac:
            return "ALAC";
        case Codec::flac:
            return "FLAC";
        case Codec::mp3:
            return "MP3";
        case Codec::aac:
            return "AAC";
        case Codec::linearPCM:
            // PCM is labelled by its file type, so "wav" gives "WAV".
            return extension.empty() ? "PCM" : uppercased(extension);
        case Codec::other:
            break;
    }
    // Without an extension this label is empty.
    return uppercased(extension);
}

std::optional<int> TrackInfo::averageBitrateKbpsFor(std::optional<std::uintmax_t> fileSizeBytes,
                                                    double durationSeconds) {
    // The negated comparison also rejects NaN, which fails every ordering test.
    if (!(durationSeconds > 0) || !std::isfinite(durationSeconds) || !fileSizeBytes || *fileSizeBytes < 1) {
        return std::nullopt;
    }
    // 5,000,000 bytes over 200 s give 200 kbps. The whole file counts, tags and artwork included.
    const double kbps = static_cast<double>(*fileSizeBytes) * 8.0 / durationSeconds / 1000.0;
    // Keeps the rounded value within the range of a 32-bit int, where the cast would otherwise be
    // undefined.
    if (!(kbps < 2.0e9)) return std::nullopt;
    return static_cast<int>(std::round(kbps));
}

TrackInfo TrackInfo::describe(const AudioFileReader& file, const std::filesystem::path& url) {
    TrackInfo info;
    info.url = url;
    // Only the last extension is removed: "01.Intro.flac" becomes "01.Intro".
    info.title = url.filename().replace_extension().string();
    info.sampleRate = file.sampleRate();
    info.channelCount = file.channelCount();
    info.bitDepth = file.bitDepth();
    std::string extension = url.extension().string();
    // The path's extension includes its dot, which the label must not show.
    if (!extension.empty()) extension.erase(0, 1);
    info.codecLabel = codecLabelFor(file.codec(), extension);
    // With no positive rate the duration stays 0, and the bit rate is then left absent without
    // reading the file's size.
    if (info.sampleRate > 0) {
        info.durationSeconds = static_cast<double>(file.declaredLengthFrames()) / info.sampleRate;
    }
    if (info.durationSeconds > 0) info.averageBitrateKbps = averageBitrateKbpsFor(fileSize(url), info.durationSeconds);
    return info;
}

}  // namespace sorvane
