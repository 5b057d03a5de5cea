// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/desk_layouts.h"

#include <QVariantMap>

#include <algorithm>

#include "core/models/app_route_operations.h"
#include "core/store/optimization_sweep.h"
#include "ui/store/cpp_owned.h"
#include "ui/store/route_store_texts.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

namespace {

// Keeps three things in step: the stored layouts, the links from places to layouts, and the id of
// the active layout. Saving and applying set the active id last, and removing clears the place
// links and then the active id if it matches. The desk itself is reached only through the
// callbacks in Desk, so routes are read and replaced there and not held here. Changes in the
// layout store are passed on to the views as savedLayoutsChanged.
QString text(const std::optional<support::Uuid>& id) {
    return id ? QString::fromStdString(id->toString()) : QString();
}

}  // namespace

DeskLayouts::DeskLayouts(support::UserDefaults& defaults, std::function<support::Date()> now,
                         LocationServices locationServices, Desk desk)
    : now_(std::move(now)),
      desk_(std::move(desk)),
      layoutStore_(defaults, now_),
      locations_(std::make_unique<LocationLayoutController>(defaults, nullptr, true, std::move(locationServices))) {
    // The unique_ptr deletes this controller, so QML must not.
    cppOwned(locations_.get());
    layoutStore_.observe([this] { emit savedLayoutsChanged(); });
}

std::optional<DeskLayout> DeskLayouts::saveCurrentDesk(const std::string& name) {
    auto layout = DeskLayoutOperations::layoutOfDesk(name, desk_.routes(), desk_.selectedRouteID(),
                                                     support::Uuid::random(), now_());
    if (!layout) return std::nullopt;
    layoutStore_.save(*layout);
    setActiveLayoutID(layout->id);
    return layout;
}

QString DeskLayouts::saveForPlace(const QString& name, const QString& placeID) {
    const auto layout = saveCurrentDesk(name.toStdString());
    if (!layout) return QString();
    // A place id that does not parse leaves the layout saved but unlinked, and its id is still
    // returned.
    if (const auto place = uuidFromText(placeID)) locations_->linkLayout(layout->id, *place);
    return QString::fromStdString(layout->id.toString());
}

void DeskLayouts::apply(const support::Uuid& layoutID) {
    const auto layout = layoutStore_.layout(layoutID);
    if (!layout) return;
    desk_.replace(DeskLayoutOperations::applied(*layout));
    // Set after the desk was replaced, so listeners to the signal find the new routes.
    setActiveLayoutID(layoutID);
}

void DeskLayouts::remove(const support::Uuid& layoutID) {
    layoutStore_.remove(layoutID);
    forget(layoutID);
}

void DeskLayouts::forget(const support::Uuid& layoutID) {
    // Links are cleared whether or not the layout is the active one.
    locations_->clearLinks(layoutID);
    if (activeLayoutID_ == layoutID) setActiveLayoutID(std::nullopt);
}

void DeskLayouts::captureCurrentPlaceDefault() {
    const std::vector<AppRoute>& routes = desk_.routes();
    if (!locations_->isEnabled() || routes.empty()) return;
    const auto placeID = locations_->currentPlaceID();
    if (!placeID) return;
    const auto& places = locations_->places();
    const auto place =
        std::find_if(places.begin(), places.end(), [&](const SavedPlace& saved) { return saved.id == *placeID; });
    // The current place's id may have no entry in the saved list, and then nothing is captured.
    if (place == places.end()) return;
    DeskLayout layout;
    // A place that already has a default keeps that layout's id; a random one is drawn only for
    // the first capture.
    layout.id = place->autoDefaultLayoutID.value_or(support::Uuid::random());
    layout.name = route_store_texts::placeDefaultName(place->name);
    layout.createdAt = now_();
    for (const AppRoute& record : routes) layout.routes.push_back(restoredForCurrentSession(record));
    layout.selectedRouteID = desk_.selectedRouteID();
    layout.ownerPlaceID = place->id;
    // Both ids are copied out because `place` points into the controller's list, which the two
    // calls below may change.
    const support::Uuid layoutID = layout.id;
    const support::Uuid owner = place->id;
    layoutStore_.save(layout);
    locations_->setAutoDefault(layoutID, owner);
}

std::vector<DeskLayout> DeskLayouts::userLayouts() const {
    return OptimizationSweep::userLayouts(layoutStore_.layouts());
}

QString DeskLayouts::activeLayoutIDForView() const {
    return text(activeLayoutID_);
}

QVariantList DeskLayouts::savedLayoutsForView() const {
    QVariantList layouts;
    for (const DeskLayout& layout : layoutStore_.layouts())
        layouts.append(QVariantMap{{QStringLiteral("id"), text(layout.id)},
                                   {QStringLiteral("name"), QString::fromStdString(layout.name)},
                                   {QStringLiteral("ownerPlaceID"), text(layout.ownerPlaceID)}});
    return layouts;
}

void DeskLayouts::setActiveLayoutID(std::optional<support::Uuid> id) {
    // Applying the active layout again still replaces the desk but sends no signal.
    if (id == activeLayoutID_) return;
    activeLayoutID_ = id;
    emit activeLayoutIDChanged();
}

}  // namespace sorvane
