// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a lyrics look-up sends to the online service: title, artist, album and length of a track,
// taken from the file's tags when they carry a title, otherwise guessed from the file name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane {

class AudioFileTags;

struct TrackQuery {
    std::string title;
    std::optional<std::string> artist = std::nullopt;
    std::optional<std::string> album = std::nullopt;
    std::optional<double> duration = std::nullopt;  // seconds

    bool operator==(const TrackQuery&) const = default;

    // Tag title, artist and album when the tags hold a title; otherwise fromFileName. The length is
    // always the given one, never a tag's.
    static TrackQuery fromTags(const std::optional<AudioFileTags>& tags, const std::filesystem::path& file,
                               std::optional<double> duration);
    // "Artist - Title" from the cleaned file name (separators " - ", " – ", " — ", first found
    // wins); without a separator the whole cleaned name is the title.
    static TrackQuery fromFileName(const std::filesystem::path& file, std::optional<double> duration);
    // The file name stem without underscores, a leading track number, bracketed noise ("(Official
    // Video)", "[320 kbps]", ...) and surplus white space.
    static std::string cleanedFilenameStem(std::string_view stem);
};

}  // namespace sorvane
