// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The correction lane of one route: whether a headphone correction profile is set, the texts and
// symbol of its row, the TRIM and Q MODE stats, its bypass, when the beat border shows, and the
// store calls behind add, swap, remove and bypass.
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/models/app_route.h"
#include "core/models/headphone_profile.h"
#include "ui/store/route_meter_model.h"
#include "ui/store/route_store.h"
#include "ui/store/shown_route.h"

namespace sorvane {

class CorrectionLaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString routeID READ routeID WRITE setRouteID NOTIFY routeIDChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY laneChanged)
    Q_PROPERTY(QString modelName READ modelName NOTIFY laneChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY laneChanged)
    Q_PROPERTY(QString detailLine READ detailLine NOTIFY laneChanged)
    Q_PROPERTY(QString trimText READ trimText NOTIFY laneChanged)
    Q_PROPERTY(QString qModeText READ qModeText NOTIFY laneChanged)
    Q_PROPERTY(bool isBypassed READ isBypassed NOTIFY laneChanged)
    // The beat border: the route plays and its profile is set and not bypassed.
    Q_PROPERTY(bool showsPulse READ showsPulse NOTIFY laneChanged)
    Q_PROPERTY(sorvane::RouteMeterModel* meterModel READ meterModel NOTIFY meterModelChanged)

public:
    explicit CorrectionLaneModel(QObject* parent = nullptr);

    // The symbol of the profile's wear style: "earbuds", "headphones", or "ear" without one.
    static QString iconName(std::optional<HeadphoneWearStyle> wearStyle);
    // "crinacle · IEM · preamp -6.3 dB · 11 filters": who measured it (the catalog's attribution when
    // the profile does not say), how it is worn, its preamp and its filter count.
    static QString detailLine(const HeadphoneProfile& profile);
    // The route's output trim, "-2.0 dB".
    static QString trimText(double trimDb);

    // A profile of the bundled catalog chosen in the picker; it replaces the current one.
    Q_INVOKABLE void choose(const QString& profileID);
    Q_INVOKABLE void remove();
    Q_INVOKABLE void toggleBypass();

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QString routeID() const { return shown_.routeID(); }
    void setRouteID(const QString& routeID);
    bool hasProfile() const { return profile_.has_value(); }
    QString modelName() const;
    QString iconName() const;
    QString detailLine() const;
    QString trimText() const;
    QString qModeText() const;
    bool isBypassed() const { return route_ && route_->correctionBypassed; }
    bool showsPulse() const { return shown_.isLive() && hasProfile() && !isBypassed(); }
    RouteMeterModel* meterModel() const;

signals:
    void storeChanged();
    void routeIDChanged();
    void laneChanged();
    void meterModelChanged();

private:
    void refresh();

    QPointer<RouteStore> store_;
    ShownRoute shown_;
    // The shown route's record, as the store last announced it.
    const std::optional<AppRoute>& route_ = shown_.record();
    std::optional<HeadphoneProfile> profile_;
    QMetaObject::Connection metersConnection_;
};

}  // namespace sorvane
