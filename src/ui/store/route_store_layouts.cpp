// Desk layouts: saving the desk as a layout, putting a saved layout in place of the desk, deleting a
// layout, and the active layout the layout bar shows.
#include "core/store/desk_layout_operations.h"
#include "core/store/optimization_sweep.h"
#include "ui/store/route_store.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

std::optional<DeskLayout> RouteStore::saveCurrentDeskAsLayout(const std::string& name) {
    auto layout =
        DeskLayoutOperations::layoutOfDesk(name, routes_, selectedRouteID_, support::Uuid::random(), env_.now());
    if (!layout) return std::nullopt;
    layoutStore_->save(*layout);
    setActiveLayoutID(layout->id);
    return layout;
}

void RouteStore::applyLayout(const support::Uuid& layoutID) {
    const auto layout = layoutStore_->layout(layoutID);
    if (!layout) return;
    PlaybackIdleScope scope(*this);
    const std::set<support::Uuid> live = liveEngines_;
    for (const support::Uuid& id : live) stopAudio(id);
    auto desk = DeskLayoutOperations::applied(*layout);
    setRoutes(std::move(desk.routes));
    setSelectedRouteID(desk.selectedRouteID);
    rebuildChainsFromRoutes();
    handleDiscoveryChange();
    updateAutoPolling();
    setActiveLayoutID(layoutID);
}

void RouteStore::deleteLayout(const support::Uuid& layoutID) {
    layoutStore_->remove(layoutID);
    forgetLayout(layoutID);
}

// Nothing may keep pointing at a layout that is gone: no place link and not the layout bar.
void RouteStore::forgetLayout(const support::Uuid& layoutID) {
    locationLayouts_->clearLinks(layoutID);
    if (activeLayoutID_ == layoutID) setActiveLayoutID(std::nullopt);
}

std::vector<DeskLayout> RouteStore::userLayouts() const {
    return OptimizationSweep::userLayouts(layoutStore_->layouts());
}

QString RouteStore::saveCurrentDeskAsLayoutFromView(const QString& name) {
    const auto layout = saveCurrentDeskAsLayout(name.toStdString());
    return layout ? QString::fromStdString(layout->id.toString()) : QString();
}

void RouteStore::applyLayout(const QString& layoutID) {
    if (const auto id = uuidFromText(layoutID)) applyLayout(*id);
}

void RouteStore::deleteLayout(const QString& layoutID) {
    if (const auto id = uuidFromText(layoutID)) deleteLayout(*id);
}

void RouteStore::setActiveLayoutID(std::optional<support::Uuid> id) {
    if (id == activeLayoutID_) return;
    activeLayoutID_ = id;
    emit activeLayoutIDChanged();
}

QString RouteStore::activeLayoutIDForView() const {
    return activeLayoutID_ ? QString::fromStdString(activeLayoutID_->toString()) : QString();
}

}  // namespace sorvane
