// SPDX-License-Identifier: GPL-3.0-or-later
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

    // What reading a file found: its content, no file at all, or a file that exists but cannot be
    // read (permission, I/O error, not a regular file, larger than the limit). Only a missing file
    // may be treated as empty; an unreadable one must be left alone.
    struct ReadResult {
        enum class Status {
            read,
            missing,
            unreadable
        };
        Status status = Status::missing;
        std::string contents;
        std::error_code error;  // set when unreadable
    };

    // Writes `contents` to a new temporary file next to `path` (named "." + file name + ".partial-"
    // + six letters or digits), with permission bits `mode`, flushes it to disk and renames it over
    // `path`. The folder must exist. A `path` that is a symbolic link is written through: the file it
    // names is replaced (the temporary lies next to that file) and the link stays a link; see
    // writeTarget. On failure `path` and the file it names are unchanged, the temporary file is
    // removed and the error is returned; success returns an empty error.
    static std::error_code write(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0600);

    // Where a write of `path` lands: `path` itself, or, when it is a symbolic link (into a dotfiles
    // repository, say), the file at the end of its chain of links, which may not exist yet. A loop of
    // links, or a chain longer than the system itself follows, sets `error` (too many link levels).
    static std::filesystem::path writeTarget(const std::filesystem::path& path, std::error_code& error);

    // Like write, but a symbolic link at `path` is itself replaced by the new file, never followed:
    // for output into a folder someone else may share, where a planted link must not redirect it.
    static std::error_code writeReplacingLink(const std::filesystem::path& path, std::string_view contents,
                                              mode_t mode = 0600);

    // Whether a write of `bytes` bytes to `path` could be made now: space for a temporary of that
    // size is taken next to the file write would replace, and the temporary removed again. A full
    // disk, the file-size limit or a folder that cannot be written is the error returned.
    static std::error_code probeWrite(const std::filesystem::path& path, std::size_t bytes);

    // Like write, but never replaces an existing file: fails with file_exists when `path` exists.
    static std::error_code writeNew(const std::filesystem::path& path, std::string_view contents, mode_t mode = 0600);

    // Reads the whole of `path` without following a FIFO or device into a blocking open.
    static ReadResult load(const std::filesystem::path& path, std::size_t limit = defaultReadLimit);

    // The whole content of `path`; nullopt when it is missing, unreadable, not a regular file or
    // larger than `limit` bytes.
    static std::optional<std::string> read(const std::filesystem::path& path, std::size_t limit = defaultReadLimit);

    // Keeps `contents` (the bytes of a damaged `path`) in a new file next to it named
    // "<name>.damaged-<UTC time>", with "-2", "-3", ... added when that name is taken, so an earlier
    // copy is never replaced. Returns the copy's path, or the error that kept it from being made.
    static std::optional<std::filesystem::path> keepDamagedCopy(const std::filesystem::path& path,
                                                                std::string_view contents, std::error_code& error);

    // Removes the temporary files that interrupted writes of `path` (and of its damaged copies)
    // left in its folder, or in the folder of the file it links to; returns how many were removed. Only regular files of this user named
    // exactly the way write names its temporaries are touched.
    static int removeLeftoverTemporaries(const std::filesystem::path& path);
    // The same for every file written into `folder` (a folder of one store's own files).
    static int removeLeftoverTemporariesIn(const std::filesystem::path& folder);

    // Creates `folder` and any missing parents, each new folder with permission bits `mode`.
    // Existing folders are left as they are.
    static std::error_code createFolders(const std::filesystem::path& folder, mode_t mode = 0700);
};

}  // namespace sorvane::support
