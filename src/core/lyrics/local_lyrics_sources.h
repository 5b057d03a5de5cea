// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lyrics that sit on this machine next to or inside an audio file: the sidecar ".lrc" file
// beside it and the lyrics items of its tags.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/audio_file_tags.h"
#include "core/lyrics/lyric_line.h"

namespace sorvane {

class LocalLyricsSources {
public:
    LocalLyricsSources() = delete;

    // A sidecar larger than this is passed over (real lyrics files are a few kilobytes).
    static constexpr std::size_t maximumSidecarBytes = 4u * 1024u * 1024u;

    // The audio file's path with its last extension replaced by ".lrc".
    static std::filesystem::path sidecarPath(const std::filesystem::path& audioFile);
    // Timed lines of the sidecar; none when it is missing, unreadable, too large, not UTF-8 or untimed.
    static std::optional<std::vector<LyricLine>> loadSidecar(const std::filesystem::path& audioFile);
    // The first non-empty lyrics item of the tags, read as LRC when it holds any time, otherwise as
    // plain text (possibly empty); empty without such an item.
    static std::vector<LyricLine> loadEmbedded(const std::optional<AudioFileTags>& tags);

    // LRC lines, or plain lines when the text holds no time.
    static std::vector<LyricLine> readTimedOrPlain(std::string_view text);
    // A regular file's whole content, without a leading byte order mark, when it is non-empty, at
    // most `limit` bytes and valid UTF-8.
    static std::optional<std::string> readTextFile(const std::filesystem::path& file, std::size_t limit);
};

}  // namespace sorvane
