// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's own folders: application data under the XDG data home, settings under the
// XDG config home. Never a shared temporary folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sorvane::support {

class AppPaths {
public:
    // Looks up an environment variable; nullopt when unset.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    static constexpr const char* applicationFolderName = "Zephra";
    static constexpr const char* settingsFileName = "defaults.json";

    // The process environment; "HOME" falls back to the user's home folder in the password database.
    static Environment systemEnvironment();

    // $XDG_DATA_HOME/Zephra, or ~/.local/share/Zephra when XDG_DATA_HOME is unset, empty or relative.
    // nullopt when no home folder is known. Nothing is created.
    static std::optional<std::filesystem::path> dataFolder(const Environment& environment = systemEnvironment());

    // $XDG_CONFIG_HOME/Zephra, or ~/.config/Zephra, by the same rules.
    static std::optional<std::filesystem::path> configFolder(const Environment& environment = systemEnvironment());

    // The settings file in the config folder.
    static std::optional<std::filesystem::path> settingsFile(const Environment& environment = systemEnvironment());

    // The folder, created with its missing parents (mode 0700) when absent; nullopt when it is
    // unknown or cannot be created.
    static std::optional<std::filesystem::path> ensureDataFolder(const Environment& environment = systemEnvironment());
    static std::optional<std::filesystem::path>
    ensureConfigFolder(const Environment& environment = systemEnvironment());
};

}  // namespace sorvane::support
