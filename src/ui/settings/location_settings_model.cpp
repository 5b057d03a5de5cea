// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/location_settings_model.h"

#include <QVariantMap>

#include "ui/kit/interface_accent.h"
#include "ui/settings/desktop_settings_panel.h"
#include "ui/settings/place_layout_menu.h"
#include "ui/store/uuid_text.h"

namespace sorvane {
namespace {

// Turns a RouteStore's location controller and layout store into flat values a QML settings card
// can bind to, and passes the card's actions back to the controller. Each getter fetches the
// controller through controller(), which is null without a store, so getters then return defaults
// and most actions do nothing. Changes arrive two ways, as Qt signals from the controller and
// through an observer on the layout store, and both end in the single changed() signal. Ids cross
// to QML as text and are parsed again on the way back.
QString text(const support::Uuid& id) {
    return QString::fromStdString(id.toString());
}

}  // namespace

LocationSettingsModel::Permission
LocationSettingsModel::permissionFor(LocationLayoutController::AuthorizationState state, bool settingsAvailable) {
    // Granted and denied return from their cases; notAsked leaves the switch for the return below
    // it, which also serves as the result for a value outside the enumerators.
    switch (state) {
        case LocationLayoutController::AuthorizationState::granted:
            return {QStringLiteral("checkmark.seal.fill"), tr("GRANTED"), interfaceAccentColor(InterfaceAccent::live),
                    QString()};
        case LocationLayoutController::AuthorizationState::denied:
            // The button is offered only when there is a settings page to open. Without one the
            // action is empty, and the badge alone tells the state.
            return {QStringLiteral("xmark.octagon.fill"), tr("NOT ALLOWED"),
                    interfaceAccentColor(InterfaceAccent::error),
                    settingsAvailable ? QStringLiteral("settings") : QString()};
        case LocationLayoutController::AuthorizationState::notAsked:
            break;
    }
    return {QStringLiteral("questionmark.circle"), tr("NOT ASKED YET"), QColor::fromRgbF(1, 1, 1, 0.6),
            QStringLiteral("allow")};
}

LocationSettingsModel::LocationSettingsModel(QObject* parent) : QObject(parent) {}

LocationSettingsModel::~LocationSettingsModel() {
    // Qt drops signal connections along with the object, but the layout store's observer is a
    // plain callback holding `this` and has to be removed by hand.
    forgetLayoutObserver();
}

void LocationSettingsModel::setStore(RouteStore* store) {
    if (store_ == store) return;
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    // Must run before store_ is replaced, because the observer is removed through the store it was
    // registered with.
    forgetLayoutObserver();
    store_ = store;
    if (LocationLayoutController* locations = controller()) {
        // These signals share one member pointer type, which lets a single loop connect them all
        // to changed().
        for (const auto signal :
             {&LocationLayoutController::placesChanged, &LocationLayoutController::isEnabledChanged,
              &LocationLayoutController::authorizationChanged, &LocationLayoutController::isCapturingLocationChanged,
              &LocationLayoutController::lastImportErrorChanged})
            connections_ << connect(locations, signal, this, &LocationSettingsModel::changed);
        // Menu titles and check marks in places() come from the layouts, so a change there has to
        // refresh the card even when no place changed. The returned id is kept for the removal.
        layoutObserver_ = store_->layouts().layoutStore().observe([this] { emit changed(); });
    }
    emit storeChanged();
    emit changed();
}

void LocationSettingsModel::forgetLayoutObserver() {
    // store_ becomes null by itself when the store is destroyed; then there is nothing left to
    // remove from, and only the id is dropped. Clearing the id makes a second call harmless.
    if (layoutObserver_ && store_) store_->layouts().layoutStore().removeObserver(*layoutObserver_);
    layoutObserver_.reset();
}

LocationLayoutController* LocationSettingsModel::controller() const {
    return store_ ? store_->locationLayouts() : nullptr;
}

LocationSettingsModel::Permission LocationSettingsModel::permission() const {
    const LocationLayoutController* locations = controller();
    // Without a controller the permission counts as not asked, so the card still has a badge to
    // show.
    const auto state = locations ? locations->authorization() : LocationLayoutController::AuthorizationState::notAsked;
    return permissionFor(state, DesktopSettingsPanel::isAvailable(DesktopSettingsPanel::Page::location));
}

bool LocationSettingsModel::isEnabled() const {
    const LocationLayoutController* locations = controller();
    return locations && locations->isEnabled();
}

void LocationSettingsModel::setEnabled(bool enabled) {
    if (LocationLayoutController* locations = controller()) locations->setEnabled(enabled);
}

bool LocationSettingsModel::isCapturingLocation() const {
    const LocationLayoutController* locations = controller();
    return locations && locations->isCapturingLocation();
}

QString LocationSettingsModel::lastImportError() const {
    const LocationLayoutController* locations = controller();
    return locations ? locations->lastImportErrorText() : QString();
}

QVariantList LocationSettingsModel::places() const {
    QVariantList list;
    const LocationLayoutController* locations = controller();
    if (!locations) return list;
    for (const SavedPlace& place : locations->places()) {
        const PlaceLayoutMenu menu = PlaceLayoutMenu::make(place, store_->layouts().layoutStore().layouts());
        QVariantList items;
        for (const PlaceLayoutMenu::Item& item : menu.items) {
            // An item without a layout gets an empty layoutID, the same text linkLayout() takes
            // for the automatic default, so the view can hand it back as it is.
            items.append(QVariantMap{{QStringLiteral("layoutID"), item.layoutID ? text(*item.layoutID) : QString()},
                                     {QStringLiteral("title"), item.title},
                                     {QStringLiteral("checked"), item.checked}});
        }
        list.append(QVariantMap{{QStringLiteral("id"), text(place.id)},
                                {QStringLiteral("name"), QString::fromStdString(place.name)},
                                {QStringLiteral("menuLabel"), menu.label},
                                {QStringLiteral("hasLink"), menu.hasLink},
                                {QStringLiteral("items"), items}});
    }
    return list;
}

void LocationSettingsModel::requestAuthorization() {
    if (LocationLayoutController* locations = controller()) locations->requestAuthorizationIfNeeded();
}

void LocationSettingsModel::openLocationSettings() {
    DesktopSettingsPanel::open(DesktopSettingsPanel::Page::location);
}

bool LocationSettingsModel::canSavePlaceName(const QString& name) {
    return !name.trimmed().isEmpty();
}

void LocationSettingsModel::saveCurrentPlace(const QString& name) {
    LocationLayoutController* locations = controller();
    // The name is checked here too, since QML can call this without asking canSavePlaceName()
    // first. "  Home " is saved as "Home", and "   " is refused.
    if (!locations || !canSavePlaceName(name)) return;
    locations->captureCurrentPlace(name.trimmed().toStdString(), captureTimeoutSeconds);
}

void LocationSettingsModel::importContactPlaces() {
    if (LocationLayoutController* locations = controller()) locations->importMeCardPlaces();
}

void LocationSettingsModel::linkLayout(const QString& placeID, const QString& layoutID) {
    LocationLayoutController* locations = controller();
    const auto place = uuidFromText(placeID);
    const auto layout = layoutID.isEmpty() ? std::nullopt : uuidFromText(layoutID);
    // An empty layoutID is a valid choice, but text that fails to parse is not. Both leave
    // `layout` empty, so without the last test a malformed id would link the automatic default.
    if (!locations || !place || (!layoutID.isEmpty() && !layout)) return;
    locations->linkLayout(layout, *place);
}

void LocationSettingsModel::removePlace(const QString& placeID) {
    LocationLayoutController* locations = controller();
    if (const auto place = uuidFromText(placeID); locations && place) locations->removePlace(*place);
}

}  // namespace sorvane
