// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route one view shows, followed by its identifier: a copy of its record and whether it is live,
// read again whenever the store's routes or live engines change, and empty once no route carries the
// identifier. A view model asks it instead of looking the route up in the store itself.
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include "core/models/app_route.h"
#include "core/support/uuid.h"

namespace sorvane {

class RouteStore;

class ShownRoute final : public QObject {
    Q_OBJECT

public:
    explicit ShownRoute(QObject* parent = nullptr);

    RouteStore* store() const { return store_; }
    // Reads the route again from the new store; none without a store.
    void setStore(RouteStore* store);
    const QString& routeID() const { return routeID_; }
    void setRouteID(const QString& routeID);

    // The route as the store last announced it; none when the identifier names no route.
    const std::optional<AppRoute>& record() const { return record_; }
    // The identifier the text spells, whether or not a route carries it.
    const std::optional<support::Uuid>& id() const { return id_; }
    // Whether the store runs an engine for the identifier.
    bool isLive() const { return isLive_; }

signals:
    // After every reading: a new store or identifier, or a change of the store's routes or engines.
    void changed();

private:
    void refresh();

    QPointer<RouteStore> store_;
    QString routeID_;
    std::optional<support::Uuid> id_;
    std::optional<AppRoute> record_;
    bool isLive_ = false;
    QList<QMetaObject::Connection> connections_;
};

}  // namespace sorvane
