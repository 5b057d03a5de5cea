// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/shown_route.h"

#include "ui/store/route_store.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

// Keeps one route's record and live state in step with the store. Both setters and the store's two
// signals lead to refresh, which reads the two values again and then emits changed.
ShownRoute::ShownRoute(QObject* parent) : QObject(parent) {}

void ShownRoute::setStore(RouteStore* store) {
    if (store == store_) return;
    // Without this, the old store's signals would still trigger refresh after the switch.
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    store_ = store;
    if (store_) {
        for (const auto signal : {&RouteStore::routesChanged, &RouteStore::liveEnginesChanged})
            connections_ << connect(store_, signal, this, &ShownRoute::refresh);
    }
    refresh();
}

void ShownRoute::setRouteID(const QString& routeID) {
    if (routeID == routeID_) return;
    routeID_ = routeID;
    id_ = uuidFromText(routeID_);
    refresh();
}

void ShownRoute::refresh() {
    record_ = store_ && id_ ? store_->route(*id_) : std::nullopt;
    isLive_ = store_ && id_ && store_->liveEngines().contains(*id_);
    emit changed();
}

}  // namespace sorvane
