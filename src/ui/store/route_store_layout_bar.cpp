// The saved layouts as the layout bar lists them, saving a layout tied to a place, and the
// engagement controller the consent sheet answers.
#include <QVariantMap>

#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

namespace {

QString text(const std::optional<support::Uuid>& id) {
    return id ? QString::fromStdString(id->toString()) : QString();
}

}  // namespace

QVariantList RouteStore::savedLayoutsForView() const {
    QVariantList layouts;
    for (const DeskLayout& layout : layoutStore_->layouts())
        layouts.append(QVariantMap{{QStringLiteral("id"), text(layout.id)},
                                   {QStringLiteral("name"), QString::fromStdString(layout.name)},
                                   {QStringLiteral("ownerPlaceID"), text(layout.ownerPlaceID)}});
    return layouts;
}

QObject* RouteStore::retentionForView() {
    return &retention_;
}

QString RouteStore::saveLayoutForPlace(const QString& name, const QString& placeID) {
    const auto layout = saveCurrentDeskAsLayout(name.toStdString());
    if (!layout) return QString();
    if (const auto place = uuidFromText(placeID)) locationLayouts_->linkLayout(layout->id, *place);
    return QString::fromStdString(layout->id.toString());
}

void RouteStore::observeSavedLayouts() {
    layoutStore_->observe([this] { emit savedLayoutsChanged(); });
}

}  // namespace sorvane
