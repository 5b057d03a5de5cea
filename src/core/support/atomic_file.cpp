// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <vector>

namespace sorvane::support {
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Makes the rename itself durable; a failure here does not undo the write, so it is not reported.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The most links a path may pass through before it counts as a loop, as the kernel allows (MAXSYMLINKS).
constexpr int maxLinkHops = 40;

constexpr const char* damagedInfix = ".damaged-";
constexpr int maxDamagedCopyAttempts = 1000;
// A temporary is "." + name + temporaryInfix + six letters or digits (mkostemp's XXXXXX), a name
// distinct enough that a file of the user's own (".settings.json.backup") is never taken for one.
constexpr std::string_view temporaryInfix = ".partial-";
constexpr std::size_t temporarySuffixLength = 6;

enum class Commit {
    replace,
    createOnly
};

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// The name whose temporary `entry` is ("." + name + ".partial-" + six letters or digits), if any.
std::optional<std::string_view> temporaryOf(std::string_view entry) {
    const std::size_t tail = temporaryInfix.size() + temporarySuffixLength;
    if (!entry.starts_with('.') || entry.size() <= tail + 1) return std::nullopt;
    if (entry.substr(entry.size() - tail, temporaryInfix.size()) != temporaryInfix) return std::nullopt;
    const std::string_view suffix = entry.substr(entry.size() - temporarySuffixLength);
    const bool randomSuffix = std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    if (!randomSuffix) return std::nullopt;
    return entry.substr(1, entry.size() - tail - 1);
}

// A temporary of `name` itself or of one of its damaged copies ("<name>.damaged-…").
bool isTemporaryOf(std::string_view entry, std::string_view name) {
    const std::optional<std::string_view> written = temporaryOf(entry);
    if (!written) return false;
    return *written == name || (written->starts_with(name) && written->substr(name.size()).starts_with(damagedInfix));
}

// Removes the regular files of this user in `folder` whose names `matches` accepts.
template <class Matches>
int removeTemporaries(const std::filesystem::path& folder, Matches matches) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return 0;
    int removed = 0;
    for (const auto& entry : entries) {
        if (!matches(entry.path().filename().string())) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            continue;
        }
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

// The temporaries of `path` and of its damaged copies, in its own folder.
int removeTemporariesOf(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return removeTemporaries(folderOf(path), [&](const std::string& entry) { return isTemporaryOf(entry, name); });
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

AtomicFile::ReadResult unreadable(std::error_code error) {
    AtomicFile::ReadResult result;
    result.status = AtomicFile::ReadResult::Status::unreadable;
    result.error = error;
    return result;
}

AtomicFile::ReadResult closedWith(int fd, AtomicFile::ReadResult result) {
    ::close(fd);
    return result;
}

// The mkostemp pattern of a temporary of `path`, in its folder, ending in the terminating NUL.
std::vector<char> temporaryPattern(const std::filesystem::path& path) {
    const std::string pattern =
        (folderOf(path) / std::string(".").append(path.filename().string()).append(temporaryInfix).append("XXXXXX"))
            .string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return name;
}

// Writes a flushed temporary next to `path`, then renames it over `path` or, for createOnly,
// links it to `path` (which fails when `path` exists) and drops the temporary name.
std::error_code writeThrough(const std::filesystem::path& path, std::string_view contents, mode_t mode, Commit commit) {
    const std::filesystem::path folder = folderOf(path);
    std::vector<char> name = temporaryPattern(path);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return lastError();

    std::error_code error;
    if (::fchmod(fd, mode) != 0) error = lastError();
    if (!error) error = writeAll(fd, contents);
    if (!error && ::fsync(fd) != 0) error = lastError();
    if (::close(fd) != 0 && !error) error = lastError();
    if (!error) {
        const int status =
            commit == Commit::replace ? ::rename(name.data(), path.c_str()) : ::link(name.data(), path.c_str());
        if (status != 0) error = lastError();
    }
    if (error || commit == Commit::createOnly) ::unlink(name.data());
    if (error) return error;
    syncFolder(folder);
    return {};
}

}  // namespace

std::error_code AtomicFile::write(const std::filesystem::path& path, std::string_view contents, mode_t mode) {
    std::error_code error;
    const std::filesystem::path target = writeTarget(path, error);
    if (error) return error;
    return writeThrough(target, contents, mode, Commit::replace);
}

std::error_code AtomicFile::probeWrite(const std::filesystem::path& path, std::size_t bytes) {
    std::error_code error;
    const std::filesystem::path target = writeTarget(path, error);
    if (error) return error;
    std::vector<char> name = temporaryPattern(target);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return lastError();
    // Space is taken as a write would take it (a full disk or the file-size limit refuses it),
    // without writing the bytes.
    if (bytes > 0) {
        const int failure = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes));
        if (failure != 0) error = std::error_code(failure, std::generic_category());
    }
    ::close(fd);
    ::unlink(name.data());
    return error;
}

std::filesystem::path AtomicFile::writeTarget(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    std::filesystem::path target = path;
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        const std::filesystem::path named = std::filesystem::read_symlink(target, error);
        if (error) return path;
        target = (named.is_absolute() ? named : folderOf(target) / named).lexically_normal();
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return path;
}

std::error_code AtomicFile::writeReplacingLink(const std::filesystem::path& path, std::string_view contents,
                                               mode_t mode) {
    return writeThrough(path, contents, mode, Commit::replace);
}

std::error_code AtomicFile::writeNew(const std::filesystem::path& path, std::string_view contents, mode_t mode) {
    return writeThrough(path, contents, mode, Commit::createOnly);
}

AtomicFile::ReadResult AtomicFile::load(const std::filesystem::path& path, std::size_t limit) {
    ReadResult result;
    // Non-blocking, so a FIFO or a device at the path cannot stall the open; the type is checked
    // on the open descriptor before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        return unreadable(lastError());
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) return closedWith(fd, unreadable(lastError()));
    if (!S_ISREG(info.st_mode)) return closedWith(fd, unreadable(std::make_error_code(std::errc::not_supported)));
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        return closedWith(fd, unreadable(std::make_error_code(std::errc::file_too_large)));
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return closedWith(fd, unreadable(lastError()));
        if (contents.size() + static_cast<std::size_t>(got) > limit) {
            return closedWith(fd, unreadable(std::make_error_code(std::errc::file_too_large)));
        }
        if (got == 0) break;
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    result.status = ReadResult::Status::read;
    result.contents = std::move(contents);
    return result;
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path, std::size_t limit) {
    ReadResult result = load(path, limit);
    if (result.status != ReadResult::Status::read) return std::nullopt;
    return std::move(result.contents);
}

std::optional<std::filesystem::path> AtomicFile::keepDamagedCopy(const std::filesystem::path& path,
                                                                 std::string_view contents, std::error_code& error) {
    const std::string base = path.string() + damagedInfix + utcStamp();
    for (int attempt = 1; attempt <= maxDamagedCopyAttempts; ++attempt) {
        std::filesystem::path candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        error = writeNew(candidate, contents, 0600);
        if (!error) return candidate;
        if (error != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

int AtomicFile::removeLeftoverTemporaries(const std::filesystem::path& path) {
    int removed = removeTemporariesOf(path);
    std::error_code error;
    const std::filesystem::path target = writeTarget(path, error);
    if (!error && target != path) removed += removeTemporariesOf(target);
    return removed;
}

int AtomicFile::removeLeftoverTemporariesIn(const std::filesystem::path& folder) {
    return removeTemporaries(folder, [](const std::string& entry) { return temporaryOf(entry).has_value(); });
}

std::error_code AtomicFile::createFolders(const std::filesystem::path& folder, mode_t mode) {
    if (folder.empty()) return {};
    std::filesystem::path current;
    for (const auto& part : folder) {
        current /= part;
        if (::mkdir(current.c_str(), mode) == 0) continue;
        if (errno != EEXIST) return lastError();
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return lastError();
    if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    return {};
}

}  // namespace sorvane::support
