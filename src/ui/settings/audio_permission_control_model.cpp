// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/audio_permission_control_model.h"

#include <QDesktopServices>
#include <QUrl>

#include "ui/kit/interface_accent.h"

namespace sorvane {

// Holds one permission status and derives the row's name, icon, label, colour and buttons from it.
// The status starts as unknown, takes the remembered answer when the first permission object is
// set, and is afterwards replaced only by request(). Each of those changes emits statusChanged,
// which makes QML read all the derived properties again.
AudioPermissionControlModel::AudioPermissionControlModel(QObject* parent) : QObject(parent) {}

void AudioPermissionControlModel::setPermission(CapturePermissionState* permission) {
    if (permission_ == permission) return;
    permission_ = permission;
    // The flag limits this to the first non-null permission, so a later replacement cannot
    // overwrite an answer that a probe has already put in status_.
    if (permission_ && !hasReadStatus_) {
        hasReadStatus_ = true;
        status_ = permission_->remembered();
        emit statusChanged();
    }
    emit permissionChanged();
}

QString AudioPermissionControlModel::statusName() const {
    return QString::fromStdString(AudioCapturePermission::rawValue(status_));
}

QString AudioPermissionControlModel::statusIcon() const {
    switch (status_) {
        case Status::granted:
            return QStringLiteral("checkmark.seal.fill");
        case Status::denied:
            return QStringLiteral("xmark.octagon.fill");
        case Status::unknown:
            break;
    }
    return QStringLiteral("questionmark.circle");
}

QString AudioPermissionControlModel::statusLabel() const {
    switch (status_) {
        case Status::granted:
            return tr("GRANTED");
        case Status::denied:
            return tr("NOT ALLOWED");
        case Status::unknown:
            break;
    }
    return tr("NOT ASKED YET");
}

QColor AudioPermissionControlModel::statusColor() const {
    switch (status_) {
        case Status::granted:
            return interfaceAccentColor(InterfaceAccent::live);
        case Status::denied:
            return interfaceAccentColor(InterfaceAccent::error);
        case Status::unknown:
            break;
    }
    QColor primary = interfaceAccentColor(InterfaceAccent::neutral);
    // The undecided state uses the neutral colour at 60% opacity, setting it apart from the full
    // accents of the two decided states.
    primary.setAlphaF(0.6f);
    return primary;
}

// Needs both a denial and a settings page to open; a denied status alone shows just the recheck
// button.
bool AudioPermissionControlModel::showsOpenSettingsButton() const {
    return status_ == Status::denied && AudioCapturePermission::systemSettingsURL().has_value();
}

void AudioPermissionControlModel::request() {
    if (!permission_) return;
    // The status is stored before either signal goes out, so handlers of statusChanged and probed
    // both see the new answer.
    status_ = permission_->probe();
    emit statusChanged();
    emit probed(statusName());
}

void AudioPermissionControlModel::openSystemSettings() {
    if (const auto page = AudioCapturePermission::systemSettingsURL())
        QDesktopServices::openUrl(QUrl(QString::fromStdString(*page)));
}

}  // namespace sorvane
