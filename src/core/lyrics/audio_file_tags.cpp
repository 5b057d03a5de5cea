// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/audio_file_tags.h"

#include "core/audio/ffmpeg_libraries.h"
#include "core/support/unicode_text.h"

#include <algorithm>
#include <memory>

namespace sorvane {
namespace {

// Copies the metadata of an audio file into a plain list through FFmpeg, so later look-ups need
// neither the file nor the library. Container entries are collected before those of the streams,
// and look-ups go through the list in that order. A single value thus comes from the container
// when both hold a usable one.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Accepts "lyrics" alone or followed by a hyphen, in either case: "LYRICS-eng" matches and
// "lyricsby" does not.
bool isLyricsKey(std::string_view key) {
    constexpr std::string_view lyrics = "lyrics";
    if (key.size() < lyrics.size() || !equalsIgnoringAsciiCase(key.substr(0, lyrics.size()), lyrics)) return false;
    return key.size() == lyrics.size() || key[lyrics.size()] == '-';
}

// The limit counts bytes, not characters. Look-ups pass over an entry that fails here, so a later
// one with the same key can still be used.
bool isUsableValue(const std::string& value) {
    return !value.empty() && value.size() <= AudioFileTags::maximumValueBytes && support::isValidUtf8(value);
}

void appendItems(const FfmpegLibraries& ff, const AVDictionary* dictionary, std::vector<AudioFileTags::Item>& items) {
    const AVDictionaryEntry* entry = nullptr;
    // Handing the previous entry back makes av_dict_get continue after it, and a null result ends
    // the walk.
    while ((entry = ff.av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
        items.push_back({entry->key ? entry->key : "", entry->value ? entry->value : ""});
    }
}

struct FormatContextCloser {
    const FfmpegLibraries* ff;
    // FFmpeg closes through a pointer to the pointer and sets it to null, which here changes only
    // the local copy.
    void operator()(AVFormatContext* context) const { ff->avformat_close_input(&context); }
};

}  // namespace

std::optional<AudioFileTags> AudioFileTags::read(const std::filesystem::path& file) {
    // Only a regular file: a FIFO named like an audio file would block the open for good.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const FfmpegLibraries* ff = FfmpegLibraries::shared();
    if (!ff) return std::nullopt;
    AVFormatContext* raw = nullptr;
    if (ff->avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    // Ownership starts only after a successful open, since a failed one leaves no context to
    // close.
    std::unique_ptr<AVFormatContext, FormatContextCloser> context(raw, FormatContextCloser{ff});
    std::vector<Item> items;
    appendItems(*ff, context->metadata, items);
    // Some formats, Ogg among them, keep their tags on a stream instead of the container.
    for (unsigned index = 0; index < context->nb_streams; ++index) {
        appendItems(*ff, context->streams[index]->metadata, items);
    }
    return AudioFileTags(std::move(items));
}

std::optional<std::string> AudioFileTags::value(std::string_view key) const {
    for (const Item& item : items_) {
        if (equalsIgnoringAsciiCase(item.key, key) && isUsableValue(item.value)) return item.value;
    }
    return std::nullopt;
}

std::vector<std::string> AudioFileTags::lyricsTexts() const {
    std::vector<std::string> texts;
    for (const Item& item : items_) {
        if (isLyricsKey(item.key) && isUsableValue(item.value)) texts.push_back(item.value);
    }
    return texts;
}

}  // namespace sorvane
