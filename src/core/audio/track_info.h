// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The description of the track the local-file player has loaded: what the player deck shows and
// what the route store takes as the deck's current song.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/audio/audio_file_reader.h"

namespace sorvane {

struct TrackInfo {
    std::filesystem::path url;
    std::string title;
    double durationSeconds = 0;
    double sampleRate = 0;
    int channelCount = 0;
    std::optional<int> bitDepth;
    std::string codecLabel;
    std::optional<int> averageBitrateKbps;

    bool operator==(const TrackInfo&) const = default;

    // Describes an opened file; never fails (what cannot be found is absent or 0). Reads the file's
    // size once for the average bit rate.
    static TrackInfo describe(const AudioFileReader& file, const std::filesystem::path& url);
    // The label for a codec and a file name extension (without the dot).
    static std::string codecLabelFor(AudioFileReader::Codec codec, const std::string& extension);
    // size × 8 / duration / 1000 to the nearest integer; none without a positive duration or size.
    static std::optional<int> averageBitrateKbpsFor(std::optional<std::uintmax_t> fileSizeBytes,
                                                    double durationSeconds);
};

}  // namespace sorvane
