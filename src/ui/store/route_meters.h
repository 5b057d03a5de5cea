// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The meters the views show, owned by the route store: one observable meter model per route, made
// before the route is announced and retired after the views of a removed route are gone, and the
// smoothed levels each meter tick hands to them.
#include <QObject>
#include <QString>

#include <map>
#include <utility>
#include <vector>

#include "core/dsp/route_dsp_chain.h"
#include "core/models/app_route.h"
#include "core/support/uuid.h"
#include "ui/store/route_meter_model.h"

namespace sorvane {

class RouteMeters final {
public:
    // The meter models are children of `owner`, which outlives them.
    explicit RouteMeters(QObject& owner);
    RouteMeters(const RouteMeters&) = delete;
    RouteMeters& operator=(const RouteMeters&) = delete;

    // The meter model of a route, or the shared silent one. Views reach them through their models'
    // properties, never by a call in a binding.
    RouteMeterModel* model(const support::Uuid& id) const;
    RouteMeterModel* model(const QString& routeID) const;

    // A model for every route and none for a route that is gone; true when the set changed.
    bool sync(const std::vector<AppRoute>& routes);
    // One tick of a route's shown meters: the chain's peaks, each falling by `decay` at most.
    void show(const support::Uuid& id, RouteDSPChain& chain, double inputPeak, double decay);
    // The route's model back to rest.
    void reset(const support::Uuid& id);
    // Every model back to rest.
    void resetModels();
    // The route's smoothed levels start again from silence.
    void forget(const support::Uuid& id);
    // No route is metered any more: every model at rest and every smoothed level forgotten.
    void rest();

private:
    void retire(RouteMeterModel* model);

    QObject& owner_;
    std::map<support::Uuid, RouteMeterModel*> models_;
    // Models of removed routes, deleted once the views of the change have been deleted.
    std::vector<RouteMeterModel*> retired_;
    std::map<support::Uuid, std::pair<double, double>> shownLevels_;
    std::vector<double> beatPeaksScratch_;
};

}  // namespace sorvane
