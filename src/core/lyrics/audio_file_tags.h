// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The metadata items of an audio file as FFmpeg reports them (container, then each stream), in
// their order, and the few lookups the lyrics need: title, artist, album and embedded lyrics.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sorvane {

class AudioFileTags {
public:
    struct Item {
        std::string key;
        std::string value;
    };

    // Longest tag text that is used; a larger value is skipped like an unreadable one.
    static constexpr std::size_t maximumValueBytes = 4u * 1024u * 1024u;

    AudioFileTags() = default;
    explicit AudioFileTags(std::vector<Item> items) : items_(std::move(items)) {}

    // None when FFmpeg cannot open the file.
    static std::optional<AudioFileTags> read(const std::filesystem::path& file);

    const std::vector<Item>& items() const { return items_; }

    // The first non-empty, well-formed UTF-8 value whose key equals `key` ignoring ASCII case.
    std::optional<std::string> value(std::string_view key) const;
    // Every usable value of a lyrics item, in item order: keys "lyrics" (MP4, Vorbis comments,
    // APE) and "lyrics-<description>-<language>" (ID3v2 USLT frames), ignoring case.
    std::vector<std::string> lyricsTexts() const;

private:
    std::vector<Item> items_;
};

}  // namespace sorvane
