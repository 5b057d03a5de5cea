// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and restoring the desk: the debounced saves of routes (with their skip rules) and of settings
// changed by shortcuts, the immediate write, the restore with every route idle, and the current
// place's automatic default layout after each write.
#include "core/models/app_route_operations.h"
#include "ui/store/route_store.h"

namespace sorvane {

// Saves the desk after a quiet spell and restores it at the start of a session. Each request takes
// a new generation number and its delayed call saves only if that number is still the latest, so
// of requests 1, 2 and 3 made within the delay only 3 writes. persistStateNow does the writing for
// both the delayed and the immediate path and passes over unchanged data. Requests made during a
// restore or a glide are dropped, and the tick that ends a glide asks again.
void RouteStore::scheduleStatePersist() {
    if (isRestoringState_ || glidePending()) return;
    const std::uint64_t generation = ++persistGeneration_;
    persistPending_ = true;
    env_.onMainAfter(saveDelaySeconds, lifetime_.guard([generation](RouteStore& store) {
        if (store.persistGeneration_ != generation) return;
        store.persistPending_ = false;
        store.persistStateNow();
    }));
}

// Has its own counter, so saving routes and saving settings never cancel each other.
void RouteStore::scheduleSettingsSave() {
    const std::uint64_t generation = ++settingsSaveGeneration_;
    env_.onMainAfter(saveDelaySeconds, lifetime_.guard([generation](RouteStore& store) {
        if (store.settingsSaveGeneration_ == generation) store.defaults_.saveHeldChanges();
    }));
}

void RouteStore::persistStateNow() {
    if (isRestoringState_) return;
    const auto bytes = RouteStatePersistence::encode({selectedRouteID_, routes_});
    if (!bytes || bytes == lastPersistedStateData_) return;
    if (!routePersistence_.write(*bytes)) return;
    // Remembered only after a successful write; after a failed one the same bytes still differ
    // from the last saved ones, and the next call tries again.
    lastPersistedStateData_ = bytes;
    deskLayouts_->captureCurrentPlaceDefault();
}

void RouteStore::flushPendingSave() {
    std::vector<support::Uuid> ids;
    // The IDs are collected first because landing a glide changes the routes.
    for (const AppRoute& record : routes_) ids.push_back(record.id);
    for (const support::Uuid& id : ids) landPendingGlides(id);
    // Raised after the landings, so a delayed save they or earlier edits scheduled finds itself
    // outdated.
    ++persistGeneration_;
    persistPending_ = false;
    persistStateNow();
}

void RouteStore::restorePersistedState() {
    auto loaded = routePersistence_.load();
    if (!loaded) return;
    // While this is set, the setters below cannot cause a half-restored desk to be written.
    isRestoringState_ = true;
    // Lets a desk that encodes to the loaded bytes go unwritten.
    lastPersistedStateData_ = loaded->data;
    std::vector<AppRoute> restored;
    restored.reserve(loaded->state.routes.size());
    for (const AppRoute& record : loaded->state.routes) restored.push_back(restoredForCurrentSession(record));
    setRoutes(std::move(restored));
    setSelectedRouteID(loaded->state.selectedRouteID);
    rebuildChainsFromRoutes();
    // A saved selection may name a route that is not in the list; the first route is chosen
    // instead, or none if the list is empty.
    if (selectedRouteID_ && !route(*selectedRouteID_))
        setSelectedRouteID(routes_.empty() ? std::nullopt : std::optional<support::Uuid>(routes_.front().id));
    isRestoringState_ = false;
}

support::StoredRecordLosses RouteStore::recordLosses() const {
    const LocationLayoutController* places = deskLayouts_->locations();
    // Without a location controller, the place entries report no backup and no lost names.
    return {routePersistence_.unreadableBackupKey(),
            routePersistence_.lostRouteNames(),
            presetLibrary_->unreadableBackupKey(),
            presetLibrary_->lostPresetNames(),
            deskLayouts_->layoutStore().unreadableBackupKey(),
            deskLayouts_->layoutStore().lostLayoutNames(),
            places ? places->unreadableBackupKey() : std::nullopt,
            places ? places->lostPlaceNames() : std::vector<std::string>{}};
}

}  // namespace sorvane
