// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether this program may capture other applications' audio, found by creating and destroying
// a throw-away process tap; the last answer is remembered in the user defaults.
#include <functional>
#include <optional>
#include <string>

#include "platform/audio_hardware.h"

namespace sorvane {

class AudioCapturePermission final {
public:
    enum class Status {
        granted,
        denied,
        unknown
    };

    // The user-defaults key holding the last probe's raw status.
    static constexpr const char* kProbeTapName = "Zephra Permission Probe";

    // Reads a string value of the user defaults (none when absent or not a string).
    using ReadString = std::function<std::optional<std::string>(const std::string& key)>;
    // Writes a string value into the user defaults.
    using WriteString = std::function<void(const std::string& key, const std::string& value)>;

    static std::string rawValue(Status status);
    // Exactly "granted", "denied" or "unknown"; none for anything else.
    static std::optional<Status> fromRawValue(const std::string& raw);

    // The stored status; unknown when nothing readable is stored.
    static Status lastKnown(const ReadString& readDefaults);
    // Probes with a private, muted tap of no processes, stores and returns granted or denied.
    static Status request(AudioHardware& hardware, const WriteString& writeDefaults);

    // The desktop settings page for this permission; none on Linux desktops, where no such
    // page is known, so callers hide the control that would open it.
    static std::optional<std::string> systemSettingsURL();

    AudioCapturePermission() = delete;
};

}  // namespace sorvane
