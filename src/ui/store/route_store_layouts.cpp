// SPDX-License-Identifier: GPL-3.0-or-later
// The desk as layouts() puts a saved layout in its place, and the layout bar's calls passed on to it.
#include "ui/store/route_store.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

// Connects deskLayouts_ to the store through three callbacks: two read the routes and the
// selection at the moment of the call, and the third swaps in a whole desk through putDeskInPlace.
// They capture the store itself, so they must not be called after it is gone.
DeskLayouts::Desk RouteStore::deskForLayouts() {
    return {.routes = [this]() -> const std::vector<AppRoute>& { return routes_; },
            .selectedRouteID = [this] { return selectedRouteID_; },
            .replace = [this](DeskLayoutOperations::AppliedDesk desk) { putDeskInPlace(std::move(desk)); }};
}

void RouteStore::putDeskInPlace(DeskLayoutOperations::AppliedDesk desk) {
    PlaybackIdleScope scope(*this);
    // Walks a copy, so stopping a route may change liveEngines_. Chains are rebuilt only after the
    // new routes are in.
    const std::set<support::Uuid> live = liveEngines_;
    for (const support::Uuid& id : live) stopAudio(id);
    setRoutes(std::move(desk.routes));
    setSelectedRouteID(desk.selectedRouteID);
    rebuildChainsFromRoutes();
    handleDiscoveryChange();
    updateAutoPolling();
}

void RouteStore::applyLayout(const QString& layoutID) {
    if (const auto id = uuidFromText(layoutID)) deskLayouts_->apply(*id);
}

void RouteStore::deleteLayout(const QString& layoutID) {
    if (const auto id = uuidFromText(layoutID)) deskLayouts_->remove(*id);
}

QString RouteStore::saveLayoutForPlace(const QString& name, const QString& placeID) {
    return deskLayouts_->saveForPlace(name, placeID);
}

}  // namespace sorvane
