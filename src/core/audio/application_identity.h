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

    static constexpr const char* kFlatpakAppIdKey = "pipewire.access.portal.app_id";
    static constexpr const char* kApplicationIdKey = "application.id";
    static constexpr const char* kProcessBinaryKey = "application.process.binary";

    // Uses the desktop files of the user's and the system's application directories.
    ApplicationIdentity();
    explicit ApplicationIdentity(DesktopEntryLookup lookup);

    // The Flatpak app id, else application.id, else the desktop file id whose Exec runs the
    // process binary, else the binary's file name; empty when none of them is known.
    std::string bundleIdentifier(const Properties& properties) const;

    // A lookup over the desktop files under `applicationDirectories` (earlier directories win).
    // The index is built on first use and again whenever one of the directories changes.
    static DesktopEntryLookup desktopFileLookup(std::vector<std::filesystem::path> applicationDirectories);

    // $XDG_DATA_HOME/applications (default ~/.local/share/applications), then every
    // $XDG_DATA_DIRS entry's applications folder (default /usr/local/share:/usr/share).
    static std::vector<std::filesystem::path> defaultApplicationDirectories();

private:
    DesktopEntryLookup lookup_;
};

}  // namespace sorvane
