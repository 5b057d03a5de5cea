// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the desk may capture other applications' audio, as the window shows it: the last answer,
// probed again when the user asks and, once it has been answered, whenever the application comes
// back to the front. The answers the user asked for are recorded with the engagement controller.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/audio/audio_capture_permission.h"
#include "core/support/user_defaults.h"
#include "platform/audio_hardware.h"

namespace sorvane {

class RetentionController;

class CapturePermissionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route store")
    // "granted", "denied" or "unknown".
    Q_PROPERTY(QString status READ statusName NOTIFY statusChanged)

public:
    using Status = AudioCapturePermission::Status;

    // Starts from the answer remembered in `defaults`.
    CapturePermissionState(AudioHardware& hardware, support::UserDefaults& defaults, RetentionController& retention,
                           QObject* parent = nullptr);

    Status status() const { return status_; }
    QString statusName() const;
    // The answer remembered in the settings, whatever this desk has shown since.
    Status remembered() const;

    // Probes now, shows the answer and always records it.
    Q_INVOKABLE void request();
    // Probes now, remembers the answer and shows it; records nothing.
    Status probe();
    // Probes again only when the permission was answered before; records an answer that changed.
    void reprobeIfAnswered();

signals:
    void statusChanged();

private:
    void show(Status status);

    AudioHardware& hardware_;
    support::UserDefaults& defaults_;
    RetentionController& retention_;
    Status status_;
};

}  // namespace sorvane
