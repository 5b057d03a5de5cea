// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/route_meters.h"

#include <QTimer>

#include <algorithm>

#include "core/dsp/band_beat_meter.h"
#include "ui/store/cpp_owned.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

RouteMeters::RouteMeters(QObject& owner) : owner_(owner), beatPeaksScratch_(BandBeatMeter::bandCount, 0.0) {}

RouteMeterModel* RouteMeters::model(const support::Uuid& id) const {
    const auto found = models_.find(id);
    return found == models_.end() ? &RouteMeterModel::silent() : found->second;
}

RouteMeterModel* RouteMeters::model(const QString& routeID) const {
    const auto id = uuidFromText(routeID);
    return id ? model(*id) : &RouteMeterModel::silent();
}

// Every route in the list has its meter model before the list is announced, so no view asks for
// one that does not exist yet. The model of a route that is gone is retired: views still bound to
// it let go when the change is announced and the views of the removed route are deleted on the
// event loop; the retired models follow only after those deletions.
bool RouteMeters::sync(const std::vector<AppRoute>& routes) {
    bool changed = false;
    for (auto model = models_.begin(); model != models_.end();) {
        const bool kept = std::any_of(routes.begin(), routes.end(),
                                      [&](const AppRoute& record) { return record.id == model->first; });
        if (kept) {
            ++model;
            continue;
        }
        retire(model->second);
        model = models_.erase(model);
        changed = true;
    }
    for (const AppRoute& record : routes) {
        if (models_.contains(record.id)) continue;
        models_[record.id] = cppOwned(new RouteMeterModel(&owner_));
        changed = true;
    }
    return changed;
}

void RouteMeters::retire(RouteMeterModel* model) {
    model->reset();
    if (retired_.empty()) {
        // The zero timer runs after the deletions already posted, and the models' own deletion is
        // posted after that, behind every view deleted in the same pass.
        QTimer::singleShot(0, &owner_, [this] {
            for (RouteMeterModel* retired : std::exchange(retired_, {})) retired->deleteLater();
        });
    }
    retired_.push_back(model);
}

void RouteMeters::show(const support::Uuid& id, RouteDSPChain& chain, double inputPeak, double decay) {
    auto& shown = shownLevels_[id];
    shown.first = std::max(inputPeak, shown.first * decay);
    shown.second = std::max(chain.outputMeter().currentPeak(), shown.second * decay);
    chain.beatMeter().readPeaks(beatPeaksScratch_);
    if (const auto model = models_.find(id); model != models_.end())
        model->second->update(shown.first, shown.second, beatPeaksScratch_);
}

void RouteMeters::reset(const support::Uuid& id) {
    if (const auto model = models_.find(id); model != models_.end()) model->second->reset();
}

void RouteMeters::resetModels() {
    for (auto& [id, model] : models_) model->reset();
}

void RouteMeters::forget(const support::Uuid& id) {
    shownLevels_.erase(id);
}

void RouteMeters::rest() {
    shownLevels_.clear();
    resetModels();
}

}  // namespace sorvane
