// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/correction_lane_model.h"

#include <QCoreApplication>

#include "core/models/about_app_content.h"
#include "core/models/genre_preset.h"
#include "core/profiles/route_correction_profile.h"
#include "core/support/number_format.h"
#include "core/support/uuid.h"
#include "ui/kit/shown_number.h"

namespace sorvane {

namespace {

// Translates the style's English label under the "HeadphoneWearStyle" context. The label is copied
// into a std::string first because translate needs a null-terminated string; that temporary lives
// until the call returns.
QString shownWearStyle(HeadphoneWearStyle style) {
    return QCoreApplication::translate("HeadphoneWearStyle", std::string(displayLabel(style)).c_str());
}

}  // namespace

CorrectionLaneModel::CorrectionLaneModel(QObject* parent) : QObject(parent) {
    // Each change of the shown route goes through refresh, so profile_ is recomputed before
    // laneChanged reaches the view.
    connect(&shown_, &ShownRoute::changed, this, &CorrectionLaneModel::refresh);
}

QString CorrectionLaneModel::iconName(std::optional<HeadphoneWearStyle> wearStyle) {
    if (!wearStyle) return QStringLiteral("ear");
    switch (*wearStyle) {
        case HeadphoneWearStyle::inEar:
        case HeadphoneWearStyle::earbud:
            return QStringLiteral("earbuds");
        case HeadphoneWearStyle::overEar:
        case HeadphoneWearStyle::onEar:
            return QStringLiteral("headphones");
    }
    // Reached only by a value outside the four enumerators; a new style needs its own case above
    // to get another symbol.
    return QStringLiteral("ear");
}

QString CorrectionLaneModel::detailLine(const HeadphoneProfile& profile) {
    // Who measured the headphone tells two profiles of one model apart; the catalog's attribution
    // stands in for a profile that does not say.
    const QString source =
        QString::fromStdString(profile.measurementProvider.value_or(AboutAppContent::correctionSectionAttribution()));
    const QString wear =
        profile.wearStyle ? QStringLiteral(" \u00B7 ") + shownWearStyle(*profile.wearStyle) : QString();
    // tr puts the filter count in for %n first, then the three-argument arg fills %1 to %3 in one
    // pass, so a percent sign in the provider's name is not taken for a placeholder. A preamp of
    // -6.34 is formatted with one decimal, as -6.3.
    return tr("%1%2 \u00B7 preamp %3 dB \u00B7 %n filter(s)", nullptr, static_cast<int>(profile.filters.size()))
        .arg(source, wear, shown_number::shown(QString::fromStdString(support::formatFixed(profile.preampDb, 1))));
}

QString CorrectionLaneModel::trimText(double trimDb) {
    return shown_number::shown(QString::fromStdString(support::formatFixed(trimDb, 1))) + QStringLiteral(" dB");
}

void CorrectionLaneModel::choose(const QString& profileID) {
    // store_ is a QPointer, so it turns null when the store is destroyed and the call then does
    // nothing. The lane's own texts change only when the store announces the route again.
    if (store_) store_->addCorrectionProfile(profileID, shown_.routeID());
}

void CorrectionLaneModel::remove() {
    if (store_) store_->removeCorrectionProfile(shown_.routeID());
}

void CorrectionLaneModel::toggleBypass() {
    if (store_) store_->toggleCorrectionBypass(shown_.routeID());
}

void CorrectionLaneModel::setStore(RouteStore* store) {
    if (store == store_) return;
    // Drops the old store's meter signal before the pointer changes; otherwise a replaced store
    // would go on announcing meter models here.
    disconnect(metersConnection_);
    store_ = store;
    if (store_)
        metersConnection_ =
            connect(store_, &RouteStore::meterModelsChanged, this, &CorrectionLaneModel::meterModelChanged);
    shown_.setStore(store);
    emit storeChanged();
    // meterModel() depends on both the store and the route ID, so a change of either one announces
    // it.
    emit meterModelChanged();
}

void CorrectionLaneModel::setRouteID(const QString& routeID) {
    if (routeID == shown_.routeID()) return;
    // The new ID must be in shown_ before the signals go out, since routeID() and meterModel()
    // read it from there.
    shown_.setRouteID(routeID);
    emit routeIDChanged();
    emit meterModelChanged();
}

QString CorrectionLaneModel::modelName() const {
    return profile_ ? QString::fromStdString(profile_->modelName) : QString();
}

QString CorrectionLaneModel::iconName() const {
    return iconName(profile_ ? profile_->wearStyle : std::nullopt);
}

QString CorrectionLaneModel::detailLine() const {
    return profile_ ? detailLine(*profile_) : QString();
}

QString CorrectionLaneModel::trimText() const {
    // Without a route record the trim reads as 0.0 dB, and Q MODE likewise falls back to the flat
    // preset.
    return trimText(route_ ? route_->outputTrimDb : 0.0);
}

QString CorrectionLaneModel::qModeText() const {
    return QString::fromStdString(shortLabel(route_ ? route_->selectedGenre : GenrePreset::flat));
}

RouteMeterModel* CorrectionLaneModel::meterModel() const {
    return store_ ? store_->meters().model(shown_.routeID()) : nullptr;
}

void CorrectionLaneModel::refresh() {
    // Keeps a copy of the profile for the getters, set before laneChanged so that bindings reading
    // them on the signal see the new one. It is empty when there is no record or the record yields
    // no profile.
    profile_ = route_ ? correctionProfile(*route_) : std::nullopt;
    emit laneChanged();
}

}  // namespace sorvane
