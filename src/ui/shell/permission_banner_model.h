// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the window shows the reminder that audio capture is refused: only while the last probe
// answered "denied"; an unanswered or granted permission shows nothing.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

bool shouldShowPermissionReminder(const QString& permissionStatus);

class PermissionBannerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString permissionStatus READ permissionStatus WRITE setPermissionStatus NOTIFY permissionStatusChanged)
    Q_PROPERTY(bool shouldShow READ shouldShow NOTIFY permissionStatusChanged)

public:
    explicit PermissionBannerModel(QObject* parent = nullptr);

    QString permissionStatus() const { return permissionStatus_; }
    void setPermissionStatus(const QString& status);
    bool shouldShow() const { return shouldShowPermissionReminder(permissionStatus_); }

signals:
    void permissionStatusChanged();

private:
    QString permissionStatus_;
};

}  // namespace sorvane
