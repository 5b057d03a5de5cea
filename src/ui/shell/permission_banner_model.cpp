// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/permission_banner_model.h"

#include "core/audio/audio_capture_permission.h"

namespace sorvane {

// Compares the status text with the raw value of the denied status, so an empty or unknown text
// shows no reminder; shouldShow is worked out at each read and shares the status's change signal.
bool shouldShowPermissionReminder(const QString& permissionStatus) {
    return permissionStatus.toStdString() == AudioCapturePermission::rawValue(AudioCapturePermission::Status::denied);
}

PermissionBannerModel::PermissionBannerModel(QObject* parent) : QObject(parent) {}

void PermissionBannerModel::setPermissionStatus(const QString& status) {
    if (status == permissionStatus_) return;
    permissionStatus_ = status;
    emit permissionStatusChanged();
}

}  // namespace sorvane
