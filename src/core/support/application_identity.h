// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Works out an application's bundle identifier (its reverse-DNS id) from the properties its audio
// client announces; discovery, classification and the PipeWire layer all use this one rule.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvane {

class ApplicationIdentity {
public:
    using Properties = std::map<std::string, std::string>;
    // Finds the id of the desktop file whose Exec runs the given binary name, if any.
    using DesktopEntryLookup = std::function<std::optional<std::string>(const std::string& binaryName)>;
    // Finds the shown name (in the user's language) of the desktop file with this id, if any.
    using DesktopNameLookup = std::function<std::optional<std::string>(const std::string& desktopId)>;
    struct DesktopFiles {
        DesktopEntryLookup lookup;
        DesktopNameLookup names;
    };

    static constexpr const char* kFlatpakAppIdKey = "pipewire.access.portal.app_id";
    static constexpr const char* kApplicationIdKey = "application.id";
    static constexpr const char* kProcessBinaryKey = "application.process.binary";
    static constexpr const char* kApplicationNameKey = "application.name";

    // Uses the desktop files of the user's and the system's application directories.
    ApplicationIdentity();
    explicit ApplicationIdentity(DesktopEntryLookup lookup, DesktopNameLookup names = {});

    // The Flatpak app id, else application.id, else the desktop file id whose Exec runs the
    // process binary, else the binary's file name; empty when none of them is known.
    std::string bundleIdentifier(const Properties& properties) const;
    // The name to show: the desktop file's Name for the bundle identifier, else application.name,
    // else the binary's file name; empty when none of them is known.
    std::string displayName(const Properties& properties) const;

    // A lookup over the desktop files under `applicationDirectories` (earlier directories win).
    // The index is built on first use and again whenever one of the directories changes.
    static DesktopEntryLookup desktopFileLookup(std::vector<std::filesystem::path> applicationDirectories);
    // Both look-ups over one index of those directories; names in the language of `locale` (a
    // POSIX locale name such as "de_DE.UTF-8"; empty or "C" for the untranslated Name).
    static DesktopFiles desktopFiles(std::vector<std::filesystem::path> applicationDirectories,
                                     const std::string& locale);

    // $XDG_DATA_HOME/applications (default ~/.local/share/applications), then every
    // $XDG_DATA_DIRS entry's applications folder (default /usr/local/share:/usr/share).
    static std::vector<std::filesystem::path> defaultApplicationDirectories();

private:
    DesktopEntryLookup lookup_;
    DesktopNameLookup names_;
};

}  // namespace sorvane
