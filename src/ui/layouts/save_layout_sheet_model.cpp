// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/save_layout_sheet_model.h"

#include <QVariantMap>

#include "ui/layouts/location_layout_controller.h"

namespace sorvane {

// Holds the state of a save sheet and works out its view values on request. Route names are read
// from the route model at each call, so that model's change signals are simply passed on as
// routesChanged. Places and the switching state are stored copies, filled by readController or by
// the setters. The switching hint is announced through selectedPlaceIDChanged, so a change to
// places or switching emits that signal too.
SaveLayoutSheetModel::SaveLayoutSheetModel(QObject* parent) : QObject(parent) {}

void SaveLayoutSheetModel::setRoutes(QAbstractItemModel* routes) {
    if (routes == routes_) return;
    // Without this the former model would go on triggering routesChanged after being replaced.
    if (routes_) disconnect(routes_, nullptr, this, nullptr);
    routes_ = routes;
    if (routes_) {
        connect(routes_, &QAbstractItemModel::modelReset, this, &SaveLayoutSheetModel::routesChanged);
        connect(routes_, &QAbstractItemModel::layoutChanged, this, &SaveLayoutSheetModel::routesChanged);
        connect(routes_, &QAbstractItemModel::rowsInserted, this, &SaveLayoutSheetModel::routesChanged);
        connect(routes_, &QAbstractItemModel::rowsRemoved, this, &SaveLayoutSheetModel::routesChanged);
        connect(routes_, &QAbstractItemModel::rowsMoved, this, &SaveLayoutSheetModel::routesChanged);
        connect(routes_, &QAbstractItemModel::dataChanged, this, &SaveLayoutSheetModel::routesChanged);
    }
    emit routesChanged();
}

QObject* SaveLayoutSheetModel::locationLayouts() const {
    return controller_.data();
}

void SaveLayoutSheetModel::setLocationLayouts(QObject* controller) {
    // An object of another type casts to null, which unbinds the current controller just as
    // passing null does.
    auto* typed = qobject_cast<LocationLayoutController*>(controller);
    if (typed == controller_) return;
    if (controller_) disconnect(controller_, nullptr, this, nullptr);
    controller_ = typed;
    if (controller_) {
        connect(controller_, &LocationLayoutController::placesChanged, this, &SaveLayoutSheetModel::readController);
        connect(controller_, &LocationLayoutController::isEnabledChanged, this, &SaveLayoutSheetModel::readController);
    }
    readController();
}

void SaveLayoutSheetModel::readController() {
    // Unbinding ends here, so the last places and switching state read stay in use and no signal
    // goes out.
    if (!controller_) return;
    QVariantList places;
    for (const SavedPlace& place : controller_->places())
        places.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(place.id.toString())},
                                  {QStringLiteral("name"), QString::fromStdString(place.name)}});
    places_ = places;
    locationSwitchingEnabled_ = controller_->isEnabled();
    emit placesChanged();
    emit selectedPlaceIDChanged();
}

// While a controller is bound, a list set here lasts until the next placesChanged or
// isEnabledChanged from it, when readController overwrites it.
void SaveLayoutSheetModel::setPlaces(const QVariantList& places) {
    if (places == places_) return;
    places_ = places;
    emit placesChanged();
    emit selectedPlaceIDChanged();
}

void SaveLayoutSheetModel::setLocationSwitchingEnabled(bool enabled) {
    if (enabled == locationSwitchingEnabled_) return;
    locationSwitchingEnabled_ = enabled;
    emit placesChanged();
    emit selectedPlaceIDChanged();
}

void SaveLayoutSheetModel::setSelectedPlaceID(const QString& placeID) {
    if (placeID == selectedPlaceID_) return;
    selectedPlaceID_ = placeID;
    emit selectedPlaceIDChanged();
}

QStringList SaveLayoutSheetModel::routeNames() const {
    QStringList names;
    if (!routes_) return names;
    // The role is found by its name; a model without a "displayName" role is read through
    // Qt::DisplayRole.
    const int role = routes_->roleNames().key(QByteArrayLiteral("displayName"), Qt::DisplayRole);
    for (int row = 0; row < routes_->rowCount(); ++row) names.append(routes_->index(row, 0).data(role).toString());
    return names;
}

QStringList SaveLayoutSheetModel::deskChipNames() const {
    return routeNames().mid(0, shownRouteCount);
}

QString SaveLayoutSheetModel::overflowText() const {
    // The size is signed, so a short list goes below zero and does not wrap: 7 routes give 2 and
    // "+2 more", 3 routes give -2 and an empty text.
    const auto rest = routeNames().size() - shownRouteCount;
    return rest > 0 ? tr("+%1 more").arg(rest) : QString();
}

bool SaveLayoutSheetModel::showsSwitchingOffHint() const {
    return !places_.isEmpty() && !selectedPlaceID_.isEmpty() && !locationSwitchingEnabled_;
}

}  // namespace sorvane
