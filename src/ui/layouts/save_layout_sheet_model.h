// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the save-layout sheet shows and hands back: the desk's first five route names with a count of
// the rest, the saved places to tie the layout to, the chosen place, and the warning shown while a
// place is chosen but switching by place is off.
#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class LocationLayoutController;

class SaveLayoutSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The desk's routes (the store's route list); only their display names are read.
    Q_PROPERTY(QAbstractItemModel* routes READ routes WRITE setRoutes NOTIFY routesChanged)
    // When set, the saved places and the switching state follow this controller.
    Q_PROPERTY(QObject* locationLayouts READ locationLayouts WRITE setLocationLayouts NOTIFY placesChanged)
    // The saved places in stored order: `id`, `name`.
    Q_PROPERTY(QVariantList places READ places WRITE setPlaces NOTIFY placesChanged)
    Q_PROPERTY(bool locationSwitchingEnabled READ locationSwitchingEnabled WRITE setLocationSwitchingEnabled NOTIFY
                   placesChanged)
    // The chosen place's id; empty is "None".
    Q_PROPERTY(QString selectedPlaceID READ selectedPlaceID WRITE setSelectedPlaceID NOTIFY selectedPlaceIDChanged)
    Q_PROPERTY(QStringList deskChipNames READ deskChipNames NOTIFY routesChanged)
    // "+<n> more" for the routes past the fifth; empty with five or fewer.
    Q_PROPERTY(QString overflowText READ overflowText NOTIFY routesChanged)
    Q_PROPERTY(bool showsSwitchingOffHint READ showsSwitchingOffHint NOTIFY selectedPlaceIDChanged)

public:
    static constexpr int shownRouteCount = 5;

    explicit SaveLayoutSheetModel(QObject* parent = nullptr);

    QAbstractItemModel* routes() const { return routes_; }
    void setRoutes(QAbstractItemModel* routes);
    QObject* locationLayouts() const;
    void setLocationLayouts(QObject* controller);
    const QVariantList& places() const { return places_; }
    void setPlaces(const QVariantList& places);
    bool locationSwitchingEnabled() const { return locationSwitchingEnabled_; }
    void setLocationSwitchingEnabled(bool enabled);
    const QString& selectedPlaceID() const { return selectedPlaceID_; }
    void setSelectedPlaceID(const QString& placeID);

    QStringList deskChipNames() const;
    QString overflowText() const;
    bool showsSwitchingOffHint() const;

signals:
    void routesChanged();
    void placesChanged();
    void selectedPlaceIDChanged();

private:
    QStringList routeNames() const;
    void readController();

    QPointer<QAbstractItemModel> routes_;
    QPointer<LocationLayoutController> controller_;
    QVariantList places_;
    bool locationSwitchingEnabled_ = false;
    QString selectedPlaceID_;
};

}  // namespace sorvane
