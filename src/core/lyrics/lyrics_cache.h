// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The downloaded-lyrics cache: one UTF-8 file per audio file, named only by the SHA-256 of the audio
// file's path (64 lower-case hex digits + ".lrc"), so no tag or network text ever shapes a path.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/lyric_line.h"

namespace sorvane {

class LyricsCache {
public:
    // Cached text larger than this is ignored.
    static constexpr std::size_t maximumFileBytes = 4u * 1024u * 1024u;

    // No folder: nothing is read or written. Temporaries left by interrupted stores are removed.
    explicit LyricsCache(std::optional<std::filesystem::path> folder);

    // "<data folder>/lyrics", or none when no data folder is known.
    static std::optional<std::filesystem::path> defaultFolder();
    // SHA-256 of the path's bytes in lower-case hex, then ".lrc".
    static std::string fileName(const std::filesystem::path& audioFile);

    std::optional<std::filesystem::path> fileFor(const std::filesystem::path& audioFile) const;
    // The cached lines (LRC first, plain text otherwise); none without a usable cache file.
    std::optional<std::vector<LyricLine>> load(const std::filesystem::path& audioFile) const;
    // Writes `text` unchanged and atomically; failures are ignored (the cache is only a shortcut).
    void store(std::string_view text, const std::filesystem::path& audioFile) const;

private:
    std::optional<std::filesystem::path> folder_;
};

}  // namespace sorvane
