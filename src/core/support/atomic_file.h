#pragma once
// Whole-file reads and atomic whole-file writes: readers see the old file or the new one, never a mix.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace sorvane::support {

class AtomicFile {
public:
    // Files larger than this are not read (a guard against reading a runaway file into memory).
    static constexpr std::size_t defaultReadLimit = 64u * 1024u * 1024u;

    // Writes `contents` to a new temporary file next to `path`, with permission bits `mode`, flushes
    // it to disk and renames it over `path`. The folder must exist. On failure `path` is unchanged,
    // the temporary file is removed and the error is returned; success returns an empty error.
    static std::error_code write(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0600);

    // The whole content of `path`; nullopt when it is missing, unreadable, not a regular file or
    // larger than `limit` bytes.
    static std::optional<std::string> read(const std::filesystem::path& path, std::size_t limit = defaultReadLimit);

    // Creates `folder` and any missing parents, each new folder with permission bits `mode`.
    // Existing folders are left as they are.
    static std::error_code createFolders(const std::filesystem::path& folder, mode_t mode = 0700);
};

}  // namespace sorvane::support
