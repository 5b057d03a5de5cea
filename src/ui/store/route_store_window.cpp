// SPDX-License-Identifier: GPL-3.0-or-later
// The route store's operations behind the window's top bar, banners and landing.
#include <QVariantList>

#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"

namespace sorvane {

QVariantMap RouteStore::availableUpdateForView() const {
    const std::optional<AppUpdate>& update = updateChecker_->availableUpdate();
    if (!update) return {};
    QVariantList highlights;
    for (const std::string& highlight : update->highlights) highlights.append(QString::fromStdString(highlight));
    QVariantMap map;
    map.insert(QStringLiteral("shortVersion"), QString::fromStdString(update->shortVersion));
    map.insert(QStringLiteral("downloadURL"), QString::fromStdString(update->downloadURL));
    map.insert(QStringLiteral("releaseNotesURL"),
               update->releaseNotesURL ? QString::fromStdString(*update->releaseNotesURL) : QString());
    map.insert(QStringLiteral("highlights"), highlights);
    return map;
}

QObject* RouteStore::retentionForView() {
    return &retention_;
}

void RouteStore::requestAudioPermission() {
    const auto status = AudioCapturePermission::request(
        env_.hardware, [this](const std::string& key, const std::string& value) { defaults_.set(key, value); });
    setAudioPermissionStatus(status);
    retention_.recordPermission(status);
}

void RouteStore::recordFeedbackOpened() {
    retention_.recordFeedbackOpened();
}

void RouteStore::skipAvailableUpdate() {
    if (const std::optional<AppUpdate> update = updateChecker_->availableUpdate()) updateChecker_->skip(*update);
}

void RouteStore::dismissAvailableUpdate() {
    updateChecker_->acknowledgeOpened();
}

}  // namespace sorvane
