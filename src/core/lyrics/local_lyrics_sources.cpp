// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/local_lyrics_sources.h"

#include "core/lyrics/lyrics_text_reader.h"
#include "core/support/atomic_file.h"
#include "core/support/unicode_text.h"

namespace sorvane {

// Turns the lyrics beside or inside an audio file into lines. Sidecar text passes through
// readTextFile, which checks size, encoding and emptiness before the text is parsed as LRC, while
// tag text goes straight to readTimedOrPlain. A sidecar without times yields nothing, whereas
// embedded text falls back to plain lines.
std::filesystem::path LocalLyricsSources::sidecarPath(const std::filesystem::path& audioFile) {
    std::filesystem::path sidecar = audioFile;
    sidecar.replace_extension(".lrc");
    return sidecar;
}

std::optional<std::vector<LyricLine>> LocalLyricsSources::loadSidecar(const std::filesystem::path& audioFile) {
    const std::optional<std::string> text = readTextFile(sidecarPath(audioFile), maximumSidecarBytes);
    if (!text) return std::nullopt;
    std::vector<LyricLine> lines = LyricsTextReader::parseLRC(*text);
    // A file holding just plain text, or headers such as [ar:X], counts as no sidecar at all, so
    // the caller gets none instead of an empty list.
    if (lines.empty()) return std::nullopt;
    return lines;
}

std::vector<LyricLine> LocalLyricsSources::loadEmbedded(const std::optional<AudioFileTags>& tags) {
    if (!tags) return {};
    const std::vector<std::string> texts = tags->lyricsTexts();
    if (texts.empty()) return {};
    return readTimedOrPlain(texts.front());
}

std::vector<LyricLine> LocalLyricsSources::readTimedOrPlain(std::string_view text) {
    std::vector<LyricLine> lines = LyricsTextReader::parseLRC(text);
    if (!lines.empty()) return lines;
    return LyricsTextReader::parsePlain(text);
}

std::optional<std::string> LocalLyricsSources::readTextFile(const std::filesystem::path& file, std::size_t limit) {
    std::optional<std::string> text = support::AtomicFile::read(file, limit);
    if (!text || !support::isValidUtf8(*text)) return std::nullopt;
    // A byte order mark is an encoding signature, not text.
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    // Tested after the mark is removed, so a file of just those three bytes also gives none.
    if (text->empty()) return std::nullopt;
    return text;
}

}  // namespace sorvane
