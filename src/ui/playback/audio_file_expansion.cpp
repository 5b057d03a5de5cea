// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/audio_file_expansion.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <system_error>

namespace sorvane {
namespace {

// Gathers audio files from a mix of files and folders and puts them in natural order by name.
// expand() takes the inputs in turn: folders are walked recursively, other paths only face the
// extension test, and the whole result is sorted once at the end. Each folder input starts with
// its own set of walked real paths, so a loop ends within its walk, while a folder given twice
// contributes twice.
constexpr std::array<std::string_view, 8> supportedExtensions = {".flac", ".m4a",  ".mp3", ".wav",
                                                                 ".aif",  ".aiff", ".aac", ".caf"};

std::string lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII names can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The file manager's order: case-insensitive, digits compared as numbers. The C locale's collation
// compares code points only, so it is replaced by English there.
QCollator naturalCollator() {
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    // Puts "2.mp3" before "10.mp3"; compared character by character, "1" would sort ahead of "2".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

}  // namespace

bool AudioFileExpansion::isSupported(const std::filesystem::path& file) {
    // extension() keeps the dot, as the table does, so "Song.MP3" becomes ".mp3" and matches. A
    // file named just ".mp3" has no extension and fails.
    const std::string extension = lowered(file.extension().string());
    return std::find(supportedExtensions.begin(), supportedExtensions.end(), extension) != supportedExtensions.end();
}

// Asked only about entries met during a walk, so a hidden file or folder the user picks directly
// is still taken.
bool AudioFileExpansion::isHidden(const std::filesystem::path& entry) {
    const std::string name = entry.filename().string();
    return !name.empty() && name.front() == '.';
}

std::vector<std::filesystem::path> AudioFileExpansion::expand(const std::vector<std::filesystem::path>& inputs) {
    std::vector<std::filesystem::path> result;
    for (const std::filesystem::path& input : inputs) {
        std::error_code error;
        // Follows symbolic links, and gives false on an error, so a path that cannot be examined
        // falls through to the extension test.
        if (std::filesystem::is_directory(input, error)) {
            appendFolder(input, result);
        } else if (isSupported(input)) {
            result.push_back(input);
        }
    }
    sortByFileName(result);
    return result;
}

void AudioFileExpansion::appendFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& result) {
    std::set<std::filesystem::path> walked;
    walkFolder(folder, walked, result);
}

void AudioFileExpansion::walkFolder(const std::filesystem::path& folder, std::set<std::filesystem::path>& walked,
                                    std::vector<std::filesystem::path>& result) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Folders are known by their real path, so a symbolic link back up the tree ends there.
    const fs::path real = fs::canonical(folder, error);
    // The set is shared by the whole walk and never shrinks, so a folder reached by two links in
    // one tree is listed once.
    if (error || !walked.insert(real).second) return;
    fs::directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
    // A failed open or increment sets error and ends the loop; entries found before it stay in the
    // result.
    for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
        const fs::path entry = entries->path();
        if (isHidden(entry)) continue;
        if (isSupported(entry)) result.push_back(entry);
        std::error_code typeError;
        if (fs::is_directory(entry, typeError)) walkFolder(entry, walked, result);
    }
}

void AudioFileExpansion::sortByFileName(std::vector<std::filesystem::path>& files) {
    const QCollator collator = naturalCollator();
    // Only the last path component counts, so "b/01.mp3" comes before "a/02.mp3" and folders are
    // interleaved.
    std::stable_sort(files.begin(), files.end(), [&collator](const auto& a, const auto& b) {
        return collator.compare(QString::fromStdString(a.filename().string()),
                                QString::fromStdString(b.filename().string())) < 0;
    });
}

}  // namespace sorvane
