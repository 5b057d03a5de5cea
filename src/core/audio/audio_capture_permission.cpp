// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_capture_permission.h"
#include "core/support/settings_registry.h"

namespace sorvane {

std::string AudioCapturePermission::rawValue(Status status) {
    switch (status) {
        case Status::granted:
            return "granted";
        case Status::denied:
            return "denied";
        case Status::unknown:
            return "unknown";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

// Compares with the output of rawValue, so the stored spellings are defined in one place. Case
// matters: "Granted" gives none.
std::optional<AudioCapturePermission::Status> AudioCapturePermission::fromRawValue(const std::string& raw) {
    for (Status s : {Status::granted, Status::denied, Status::unknown})
        if (raw == rawValue(s)) return s;
    return std::nullopt;
}

AudioCapturePermission::Status AudioCapturePermission::lastKnown(const ReadString& readDefaults) {
    auto stored = readDefaults(std::string(settings::audioCapturePermission.key));
    if (!stored) return Status::unknown;
    // An unrecognised stored text is treated like a missing one.
    return fromRawValue(*stored).value_or(Status::unknown);
}

AudioCapturePermission::Status AudioCapturePermission::request(AudioHardware& hardware,
                                                               const WriteString& writeDefaults) {
    ProcessTapDescription probe;
    probe.kind = ProcessTapDescription::Kind::stereoMixdown;
    probe.name = kProbeTapName;
    probe.isPrivate = true;
    probe.muteBehavior = ProcessTapDescription::MuteBehavior::muted;

    auto created = hardware.createProcessTap(probe);
    Status answer = Status::denied;
    // The status alone decides, so every error code counts as denied, whatever its cause. The
    // probe tap is removed at once, and the outcome of that removal does not change the answer.
    if (created.status == hardware_status::noError) {
        if (created.value) (void)hardware.destroyProcessTap(*created.value);
        answer = Status::granted;
    }
    // Both answers are stored and replace the previous one, so lastKnown can report the result
    // without another probe.
    writeDefaults(std::string(settings::audioCapturePermission.key), rawValue(answer));
    return answer;
}

std::optional<std::string> AudioCapturePermission::systemSettingsURL() {
    return std::nullopt;
}

}  // namespace sorvane
