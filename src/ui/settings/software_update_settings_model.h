// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SOFTWARE UPDATE card of the settings panel: the check button, which prefers an installed
// updater's own check and otherwise runs the feed checker, the status line, the updater's
// automatic-install switch (only when an updater offers one) and what is new in the running release.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "ui/system/update_checker.h"

namespace sorvane {

class SoftwareUpdateSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* checker READ checkerObject WRITE setCheckerObject NOTIFY checkerChanged)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY changed)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)
    Q_PROPERTY(bool showsAutomaticInstall READ showsAutomaticInstall CONSTANT)
    Q_PROPERTY(bool automaticInstallEnabled READ automaticInstallEnabled WRITE setAutomaticInstallEnabled NOTIFY
                   automaticInstallEnabledChanged)
    Q_PROPERTY(QString whatsNewHeading READ whatsNewHeading NOTIFY checkerChanged)
    // Empty unless the running version is the one the compiled-in release notes describe.
    Q_PROPERTY(QStringList highlights READ highlights NOTIFY checkerChanged)

public:
    // Reads the updater's automatic-install setting once: the switch shows what it was at opening.
    explicit SoftwareUpdateSettingsModel(QObject* parent = nullptr);

    static QString statusLabelFor(UpdateChecker::Status status, const QString& version);

    QObject* checkerObject() const { return checker_; }
    void setCheckerObject(QObject* checker);
    QString statusLabel() const;
    bool canCheck() const;
    bool showsAutomaticInstall() const { return showsAutomaticInstall_; }
    bool automaticInstallEnabled() const { return automaticInstallEnabled_; }
    void setAutomaticInstallEnabled(bool enabled);
    QString whatsNewHeading() const;
    QStringList highlights() const;

    // The updater's own check when one is installed, otherwise the feed checker's.
    Q_INVOKABLE void checkForUpdates();

signals:
    void checkerChanged();
    void changed();
    void automaticInstallEnabledChanged();

private:
    QString runningVersion() const;

    QPointer<UpdateChecker> checker_;
    QMetaObject::Connection statusConnection_;
    bool showsAutomaticInstall_ = false;
    bool automaticInstallEnabled_ = false;
};

}  // namespace sorvane
