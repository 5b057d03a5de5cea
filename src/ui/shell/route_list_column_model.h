// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The patchbay column's rules over the route store: the header texts, which route the arrow keys
// select, what a row's start/stop, activation and remove controls do, and the optimizer's sweep
// when the column comes on screen.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "core/support/uuid.h"
#include "ui/store/route_store.h"

namespace sorvane {

class RouteListColumnModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::RouteStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The main window's OptimizationEngineModel, or null.
    Q_PROPERTY(QObject* optimizer READ optimizer WRITE setOptimizer NOTIFY optimizerChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY routesChanged)
    Q_PROPERTY(bool hasRoutes READ hasRoutes NOTIFY routesChanged)
    Q_PROPERTY(bool hasLocalPlayerRoute READ hasLocalPlayerRoute NOTIFY routesChanged)
    Q_PROPERTY(QString addRouteTooltip READ addRouteTooltip NOTIFY processesChanged)
    // The routes whose safety ceiling holds their output down (a route without a render chain never).
    Q_PROPERTY(QStringList ceilingRouteIDs READ ceilingRouteIDs NOTIFY ceilingRouteIDsChanged)
    // Each route's RouteMeterModel by route id, as the store holds them now.
    Q_PROPERTY(QVariantMap meters READ meters NOTIFY metersChanged)

public:
    explicit RouteListColumnModel(QObject* parent = nullptr);

    // The route the selection moves to, or none when there are no routes. Nothing selected (or a
    // selection that is not in the list) counts as the position before the first route; the move
    // stops at either end.
    static std::optional<support::Uuid> selectionTarget(const std::vector<support::Uuid>& routeIDs,
                                                        const std::optional<support::Uuid>& selected, int offset);
    static QString countText(std::size_t routeCount);
    static QString addRouteTooltip(std::size_t processCount);

    RouteStore* store() const { return store_; }
    void setStore(RouteStore* store);
    QObject* optimizer() const { return optimizer_; }
    void setOptimizer(QObject* optimizer);

    QString countText() const;
    bool hasRoutes() const;
    bool hasLocalPlayerRoute() const;
    QString addRouteTooltip() const;
    QStringList ceilingRouteIDs() const { return ceilingRouteIDs_; }
    QVariantMap meters() const;

    Q_INVOKABLE void moveRouteSelection(int offset);
    Q_INVOKABLE void selectRoute(const QString& routeID);
    // Stops the route when its engine is live at the moment of the call, starts it otherwise.
    Q_INVOKABLE void toggleAudio(const QString& routeID);
    Q_INVOKABLE void setActivation(const QString& mode, const QString& routeID);
    Q_INVOKABLE void removeRoute(const QString& routeID);
    Q_INVOKABLE void addLocalPlayerRoute();
    // Runs the optimizer's sweep when its schedule says it is due.
    Q_INVOKABLE void runScheduledSweep();

signals:
    void storeChanged();
    void optimizerChanged();
    void routesChanged();
    void processesChanged();
    void ceilingRouteIDsChanged();
    void metersChanged();

private:
    void refreshCeilings();
    void refreshCeilingsAfterEdit();

    QPointer<RouteStore> store_;
    QPointer<QObject> optimizer_;
    QStringList ceilingRouteIDs_;
};

}  // namespace sorvane
