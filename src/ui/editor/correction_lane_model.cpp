#include "ui/editor/correction_lane_model.h"

#include <QCoreApplication>

#include "core/models/about_app_content.h"
#include "core/models/genre_preset.h"
#include "core/profiles/route_correction_profile.h"
#include "core/support/number_format.h"
#include "core/support/uuid.h"
#include "ui/kit/shown_number.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

namespace {

QString shownWearStyle(HeadphoneWearStyle style) {
    return QCoreApplication::translate("HeadphoneWearStyle", std::string(displayLabel(style)).c_str());
}

}  // namespace

CorrectionLaneModel::CorrectionLaneModel(QObject* parent) : QObject(parent) {}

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
    return QStringLiteral("ear");
}

QString CorrectionLaneModel::detailLine(const HeadphoneProfile& profile) {
    // Who measured the headphone tells two profiles of one model apart; the catalog's attribution
    // stands in for a profile that does not say.
    const QString source =
        QString::fromStdString(profile.measurementProvider.value_or(AboutAppContent::correctionSectionAttribution()));
    const QString wear =
        profile.wearStyle ? QStringLiteral(" \u00B7 ") + shownWearStyle(*profile.wearStyle) : QString();
    return tr("%1%2 \u00B7 preamp %3 dB \u00B7 %4 filters")
        .arg(source, wear, shown_number::shown(QString::fromStdString(support::formatFixed(profile.preampDb, 1))),
             QString::number(static_cast<qint64>(profile.filters.size())));
}

QString CorrectionLaneModel::trimText(double trimDb) {
    return shown_number::shown(QString::fromStdString(support::formatFixed(trimDb, 1))) + QStringLiteral(" dB");
}

void CorrectionLaneModel::choose(const QString& profileID) {
    if (store_) store_->addCorrectionProfile(profileID, routeID_);
}

void CorrectionLaneModel::remove() {
    if (store_) store_->removeCorrectionProfile(routeID_);
}

void CorrectionLaneModel::toggleBypass() {
    if (store_) store_->toggleCorrectionBypass(routeID_);
}

void CorrectionLaneModel::setStore(RouteStore* store) {
    if (store == store_) return;
    disconnect(routesConnection_);
    disconnect(enginesConnection_);
    disconnect(metersConnection_);
    store_ = store;
    if (store_) {
        routesConnection_ = connect(store_, &RouteStore::routesChanged, this, &CorrectionLaneModel::refresh);
        enginesConnection_ = connect(store_, &RouteStore::liveEnginesChanged, this, &CorrectionLaneModel::refresh);
        metersConnection_ =
            connect(store_, &RouteStore::meterModelsChanged, this, &CorrectionLaneModel::meterModelChanged);
    }
    emit storeChanged();
    emit meterModelChanged();
    refresh();
}

void CorrectionLaneModel::setRouteID(const QString& routeID) {
    if (routeID == routeID_) return;
    routeID_ = routeID;
    emit routeIDChanged();
    emit meterModelChanged();
    refresh();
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
    return trimText(route_ ? route_->outputTrimDb : 0.0);
}

QString CorrectionLaneModel::qModeText() const {
    return QString::fromStdString(shortLabel(route_ ? route_->selectedGenre : GenrePreset::flat));
}

RouteMeterModel* CorrectionLaneModel::meterModel() const {
    return store_ ? store_->meterModel(routeID_) : nullptr;
}

void CorrectionLaneModel::refresh() {
    const auto id = uuidFromText(routeID_);
    route_ = store_ && id ? store_->route(*id) : std::nullopt;
    profile_ = route_ ? correctionProfile(*route_) : std::nullopt;
    isLive_ = store_ && id && store_->liveEngines().contains(*id);
    emit laneChanged();
}

}  // namespace sorvane
