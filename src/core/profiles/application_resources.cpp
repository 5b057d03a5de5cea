// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/application_resources.h"

#include <algorithm>
#include <system_error>

namespace sorvane::application_resources {
namespace {

// Lists the folders where the application's resources may lie, in a fixed order. The starting
// point is the running binary's own path, so the working directory plays no part. If that path
// cannot be read, the list is empty. The folders are not checked for existence, which is left to
// the caller.
std::filesystem::path executableFolder() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

// Compares whole path components, so /a/build2 is not inside /a/build, while a folder counts as
// inside itself.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto [folderEnd, pathIt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end();
}

}  // namespace

std::vector<std::filesystem::path> candidateFolders() {
    std::vector<std::filesystem::path> folders;
    const std::filesystem::path executableDir = executableFolder();
    if (executableDir.empty()) return folders;
    folders.push_back(executableDir / "resources");
    // For a binary in /opt/app/bin this gives /opt/app/share/zephra/resources.
    folders.push_back(executableDir.parent_path() / "share" / "zephra" / "resources");
#if defined(ZEPHRA_BUILD_TREE_DIR) && defined(ZEPHRA_SOURCE_RESOURCES_DIR)
    std::error_code error;
    const std::filesystem::path buildTree = std::filesystem::weakly_canonical(ZEPHRA_BUILD_TREE_DIR, error);
    // The source folder is offered only to a binary running from the build tree, so an installed
    // copy does not pick it up. The build path is canonicalized first because /proc/self/exe
    // already has its symbolic links resolved.
    if (!error && isInside(executableDir, buildTree)) folders.emplace_back(ZEPHRA_SOURCE_RESOURCES_DIR);
#endif
    return folders;
}

}  // namespace sorvane::application_resources
