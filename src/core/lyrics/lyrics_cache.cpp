// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/lyrics_cache.h"

#include <openssl/evp.h>

#include "core/lyrics/local_lyrics_sources.h"
#include "core/support/app_paths.h"
#include "core/support/atomic_file.h"

namespace sorvane {

// Keeps one text file per audio path in a single folder. load and store both derive the name
// through fileFor, so a text is found again under the path it was stored for, and a moved audio
// file misses its entry. Loading applies the same checks and parsing as the local sources. Without
// a folder, load finds nothing and store does nothing.
LyricsCache::LyricsCache(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {
    if (folder_) support::AtomicFile::removeLeftoverTemporariesIn(*folder_);
}

std::optional<std::filesystem::path> LyricsCache::defaultFolder() {
    std::optional<std::filesystem::path> data = support::AppPaths::dataFolder();
    if (!data) return std::nullopt;
    return *data / "lyrics";
}

std::string LyricsCache::fileName(const std::filesystem::path& audioFile) {
    // The path is hashed as spelled, without normalising, so a/b and a/./b get different entries.
    const std::string& bytes = audioFile.native();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &digestLength, EVP_sha256(), nullptr);
    static constexpr char hex[] = "0123456789abcdef";
    std::string name;
    // Two digits per digest byte plus four for the extension: 32 bytes make 68 characters.
    name.reserve(digestLength * 2 + 4);
    for (unsigned int index = 0; index < digestLength; ++index) {
        name += hex[digest[index] >> 4];
        name += hex[digest[index] & 0x0F];
    }
    return name + ".lrc";
}

std::optional<std::filesystem::path> LyricsCache::fileFor(const std::filesystem::path& audioFile) const {
    if (!folder_) return std::nullopt;
    return *folder_ / fileName(audioFile);
}

std::optional<std::vector<LyricLine>> LyricsCache::load(const std::filesystem::path& audioFile) const {
    const std::optional<std::filesystem::path> file = fileFor(audioFile);
    if (!file) return std::nullopt;
    const std::optional<std::string> text = LocalLyricsSources::readTextFile(*file, maximumFileBytes);
    if (!text) return std::nullopt;
    std::vector<LyricLine> lines = LocalLyricsSources::readTimedOrPlain(*text);
    // Text made of blank lines parses to nothing and counts as a miss.
    if (lines.empty()) return std::nullopt;
    return lines;
}

void LyricsCache::store(std::string_view text, const std::filesystem::path& audioFile) const {
    const std::optional<std::filesystem::path> file = fileFor(audioFile);
    if (!file) return;
    // The folder has to exist before the file is written; a true result here ends the store
    // without writing.
    if (support::AtomicFile::createFolders(*folder_)) return;
    support::AtomicFile::write(*file, text);
}

}  // namespace sorvane
