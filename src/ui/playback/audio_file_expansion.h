// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns files and folders the user chose into the ordered list of audio files the deck queues:
// folders are walked recursively (hidden entries skipped), files qualify by their extension alone.
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

namespace sorvane {

struct AudioFileExpansion {
    // Whether the lower-cased extension is one the deck plays (flac, m4a, mp3, wav, aif, aiff, aac, caf).
    static bool isSupported(const std::filesystem::path& file);

    // Every supported file the inputs hold, sorted by file name in natural order (case-insensitive,
    // numbers by value, ties in walk order). A folder is walked; any other path, existing or not, is
    // taken when its extension qualifies. Unreadable folders and symbolic-link loops are skipped.
    // Duplicates stay. Only reads the file system; safe on any thread.
    static std::vector<std::filesystem::path> expand(const std::vector<std::filesystem::path>& inputs);

    // Sorts by the last path component in natural order; stable.
    static void sortByFileName(std::vector<std::filesystem::path>& files);

private:
    static void appendFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& result);
    static void walkFolder(const std::filesystem::path& folder, std::set<std::filesystem::path>& walked,
                           std::vector<std::filesystem::path>& result);
    static bool isHidden(const std::filesystem::path& entry);
};

}  // namespace sorvane
