// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/capture_permission_state.h"

#include "ui/engagement/retention_controller.h"

namespace sorvane {

// Holds the permission status the window shows and refreshes it by probing the hardware. Both the
// user's request and the repeated check go through probe(), which stores the answer in the
// settings and updates the shown status. They differ in what reaches the retention controller:
// each requested answer, but only a changed one from the repeated check.
CapturePermissionState::CapturePermissionState(AudioHardware& hardware, support::UserDefaults& defaults,
                                               RetentionController& retention, QObject* parent)
    : QObject(parent), hardware_(hardware), defaults_(defaults), retention_(retention), status_(remembered()) {}

QString CapturePermissionState::statusName() const {
    return QString::fromStdString(AudioCapturePermission::rawValue(status_));
}

// Also runs while the constructor initialises status_, so it may use only members declared before
// that one.
CapturePermissionState::Status CapturePermissionState::remembered() const {
    return AudioCapturePermission::lastKnown(
        [this](const std::string& key) { return defaults_.get<std::string>(key); });
}

CapturePermissionState::Status CapturePermissionState::probe() {
    const Status status = AudioCapturePermission::request(
        hardware_, [this](const std::string& key, const std::string& value) { defaults_.set(key, value); });
    show(status);
    return status;
}

void CapturePermissionState::request() {
    retention_.recordPermission(probe());
}

void CapturePermissionState::reprobeIfAnswered() {
    if (remembered() == Status::unknown) return;
    // Taken before probe(), which overwrites status_ through show().
    const Status before = status_;
    const Status status = probe();
    if (status != before) retention_.recordPermission(status);
}

void CapturePermissionState::show(Status status) {
    if (status == status_) return;
    status_ = status;
    emit statusChanged();
}

}  // namespace sorvane
