// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/software_update_settings_model.h"

#include "core/updates/app_release_notes.h"
#include "core/updates/zephra_external_updater.h"

namespace sorvane {

// Presents the update checker's state and passes the user's actions on to the hooks of
// ZephraExternalUpdater. Those hooks can be empty, so each is tested before it is called. The
// automatic install hook is read only here, so it has to be in place before the model is created.
// A checker can be attached or replaced later, and its status signal is then relayed as changed.
SoftwareUpdateSettingsModel::SoftwareUpdateSettingsModel(QObject* parent)
    : QObject(parent),
      showsAutomaticInstall_(static_cast<bool>(ZephraExternalUpdater::isAutomaticInstallEnabled)),
      automaticInstallEnabled_(showsAutomaticInstall_ && ZephraExternalUpdater::isAutomaticInstallEnabled()) {}

QString SoftwareUpdateSettingsModel::statusLabelFor(UpdateChecker::Status status, const QString& version) {
    switch (status) {
        case UpdateChecker::Status::checking:
            return tr("Checking…");
        case UpdateChecker::Status::upToDate:
            return tr("You're up to date");
        case UpdateChecker::Status::updateAvailable:
            return tr("Update available — see the banner");
        case UpdateChecker::Status::failed:
            return tr("Couldn't check — try again");
        case UpdateChecker::Status::idle:
            break;
    }
    // Only idle gets here; version "1.2" gives "v1.2".
    return QStringLiteral("v") + version;
}

void SoftwareUpdateSettingsModel::setCheckerObject(QObject* checker) {
    // The cast gives null for an object of another type, which then detaches the current checker
    // just as passing null does.
    auto* typed = qobject_cast<UpdateChecker*>(checker);
    if (checker_ == typed) return;
    disconnect(statusConnection_);
    checker_ = typed;
    if (checker_)
        statusConnection_ =
            connect(checker_, &UpdateChecker::statusChanged, this, &SoftwareUpdateSettingsModel::changed);
    emit checkerChanged();
    emit changed();
}

QString SoftwareUpdateSettingsModel::runningVersion() const {
    return checker_ ? checker_->currentShortVersion() : QString();
}

QString SoftwareUpdateSettingsModel::statusLabel() const {
    return checker_ ? statusLabelFor(checker_->status(), runningVersion()) : QString();
}

bool SoftwareUpdateSettingsModel::canCheck() const {
    // A failed check can be repeated at once; only a running one, or having no checker, gives
    // false.
    return checker_ && checker_->status() != UpdateChecker::Status::checking;
}

void SoftwareUpdateSettingsModel::setAutomaticInstallEnabled(bool enabled) {
    if (automaticInstallEnabled_ != enabled) {
        automaticInstallEnabled_ = enabled;
        emit automaticInstallEnabledChanged();
    }
    // Stands outside the comparison, so the hook receives the value even when it equals the stored
    // one.
    if (ZephraExternalUpdater::setAutomaticInstallEnabled) ZephraExternalUpdater::setAutomaticInstallEnabled(enabled);
}

QString SoftwareUpdateSettingsModel::whatsNewHeading() const {
    return tr("New in v%1").arg(runningVersion());
}

QStringList SoftwareUpdateSettingsModel::highlights() const {
    QStringList lines;
    if (!checker_) return lines;
    for (const std::string& line : AppReleaseNotes::highlightsForRunningVersion(runningVersion().toStdString()))
        lines.append(QString::fromStdString(line));
    return lines;
}

void SoftwareUpdateSettingsModel::checkForUpdates() {
    // The external updater takes precedence: when its hook is set, checker_ is not asked to check.
    if (ZephraExternalUpdater::checkForUpdates) {
        ZephraExternalUpdater::checkForUpdates();
        return;
    }
    if (checker_) checker_->checkNow();
}

}  // namespace sorvane
