// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/support/atomic_file.h"

namespace sorvane::support {
namespace {

// Resolves the application's data and config folders through a passed-in environment lookup, so
// the same rules work over the process environment or a substitute. Each query goes through
// baseFolder, which tries the XDG variable, then HOME, and treats a value that is not an absolute
// path as missing. The plain queries create nothing; the ensure variants resolve the same folder
// and then create it.
std::optional<std::string> passwordDatabaseHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no size, so a fixed size stands in.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384u);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A user without an entry is reported as success with `found` left null, so both are checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
        return std::nullopt;
    }
    // pw_dir points into `buffer`, so the text is copied before the buffer goes.
    return std::string(found->pw_dir);
}

std::optional<std::filesystem::path> absolute(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// The XDG base folder named by `variable`, else `fallback` under the home folder.
std::optional<std::filesystem::path> baseFolder(const AppPaths::Environment& environment, const char* variable,
                                                const char* fallback) {
    if (auto base = absolute(environment(variable))) return *base / AppPaths::applicationFolderName;
    if (auto home = absolute(environment("HOME"))) return *home / fallback / AppPaths::applicationFolderName;
    return std::nullopt;
}

std::optional<std::filesystem::path> ensured(std::optional<std::filesystem::path> folder) {
    // createFolders returns an error code, which is true on failure. A folder that already exists
    // counts as success and keeps its mode.
    if (!folder || AtomicFile::createFolders(*folder, 0700)) return std::nullopt;
    return folder;
}

}  // namespace

AppPaths::Environment AppPaths::systemEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        // An empty variable counts as unset, which lets an empty HOME still reach the password
        // database.
        if (const char* value = std::getenv(name.c_str()); value != nullptr && value[0] != '\0')
            return std::string(value);
        if (name == "HOME") return passwordDatabaseHome();
        return std::nullopt;
    };
}

std::optional<std::filesystem::path> AppPaths::dataFolder(const Environment& environment) {
    return baseFolder(environment, "XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> AppPaths::configFolder(const Environment& environment) {
    return baseFolder(environment, "XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> AppPaths::settingsFile(const Environment& environment) {
    auto folder = configFolder(environment);
    if (!folder) return std::nullopt;
    return *folder / settingsFileName;
}

std::optional<std::filesystem::path> AppPaths::ensureDataFolder(const Environment& environment) {
    return ensured(dataFolder(environment));
}

std::optional<std::filesystem::path> AppPaths::ensureConfigFolder(const Environment& environment) {
    return ensured(configFolder(environment));
}

}  // namespace sorvane::support
