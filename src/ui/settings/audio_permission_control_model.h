// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The capture-permission row: the last known answer as an icon, a label and a colour, and the one
// action that fits it (ask, or check again). It starts from the remembered answer and then
// changes only through its own probes.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/audio/audio_capture_permission.h"
#include "ui/store/capture_permission_state.h"

namespace sorvane {

class AudioPermissionControlModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The desk's capture permission, which the row probes.
    Q_PROPERTY(sorvane::CapturePermissionState* permission READ permission WRITE setPermission NOTIFY permissionChanged)
    // "granted", "denied" or "unknown".
    Q_PROPERTY(QString status READ statusName NOTIFY statusChanged)
    Q_PROPERTY(QString statusIcon READ statusIcon NOTIFY statusChanged)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY statusChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY statusChanged)
    Q_PROPERTY(bool showsAllowButton READ showsAllowButton NOTIFY statusChanged)
    Q_PROPERTY(bool showsRecheckButton READ showsRecheckButton NOTIFY statusChanged)
    // Only where the desktop has a settings page for the permission.
    Q_PROPERTY(bool showsOpenSettingsButton READ showsOpenSettingsButton NOTIFY statusChanged)

public:
    using Status = AudioCapturePermission::Status;

    explicit AudioPermissionControlModel(QObject* parent = nullptr);

    CapturePermissionState* permission() const { return permission_; }
    // Reads the remembered answer the first time a permission is given.
    void setPermission(CapturePermissionState* permission);
    Status status() const { return status_; }
    QString statusName() const;
    QString statusIcon() const;
    QString statusLabel() const;
    QColor statusColor() const;
    bool showsAllowButton() const { return status_ == Status::unknown; }
    bool showsRecheckButton() const { return status_ == Status::denied; }
    bool showsOpenSettingsButton() const;

    // Probes the permission; the answer is remembered, shown here and on the desk, and announced.
    Q_INVOKABLE void request();
    Q_INVOKABLE void openSystemSettings();

signals:
    void permissionChanged();
    void statusChanged();
    // After every probe, also when the answer did not change.
    void probed(const QString& status);

private:
    QPointer<CapturePermissionState> permission_;
    Status status_ = Status::unknown;
    bool hasReadStatus_ = false;
};

}  // namespace sorvane
