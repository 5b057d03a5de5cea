// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/route_list_column_model.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

#include "ui/analysis/optimization_engine_model.h"
#include "ui/store/uuid_text.h"

namespace sorvane {

// Connects the route list in QML to a RouteStore and keeps little state of its own. Most
// properties are read from the store on demand, and the store's signals are passed on as this
// model's signals so that bindings read again. Row actions arrive with the route id as text, which
// is parsed before it reaches the store; without a store they do nothing. The exception is the
// list of routes with an active ceiling, which is cached in ceilingRouteIDs_ and signals only when
// it differs.
RouteListColumnModel::RouteListColumnModel(QObject* parent) : QObject(parent) {}

std::optional<support::Uuid> RouteListColumnModel::selectionTarget(const std::vector<support::Uuid>& routeIDs,
                                                                   const std::optional<support::Uuid>& selected,
                                                                   int offset) {
    if (routeIDs.empty()) return std::nullopt;
    const auto found = selected ? std::find(routeIDs.begin(), routeIDs.end(), *selected) : routeIDs.end();
    // A missing selection becomes -1, so an offset of 1 lands on the first route.
    const long current = found == routeIDs.end() ? -1 : static_cast<long>(found - routeIDs.begin());
    const long last = static_cast<long>(routeIDs.size()) - 1;
    // The upper limit is applied first, then the lower. With three routes, index 2 and offset 1
    // give 3, held at 2; no selection and offset -1 give -2, held at 0.
    const long target = std::max(0L, std::min(current + offset, last));
    return routeIDs[static_cast<std::size_t>(target)];
}

QString RouteListColumnModel::countText(std::size_t routeCount) {
    // The count is named before the call: lupdate misreads a template argument inside translate().
    const int count = static_cast<int>(std::min<std::size_t>(routeCount, INT_MAX));
    // The count goes in as the plural argument, so a translation can choose its form by number and
    // %n is replaced by it.
    return QCoreApplication::translate("RouteListColumn", "%n app(s) armed", nullptr, count);
}

QString RouteListColumnModel::addRouteTooltip(std::size_t processCount) {
    return QCoreApplication::translate("RouteListColumn", "Add a route for a running app (%1 discovered)")
        .arg(processCount);
}

void RouteListColumnModel::setStore(RouteStore* store) {
    if (store == store_) return;
    // Without this the old store would go on triggering this model's signals and ceiling reads.
    if (store_) disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    if (store_) {
        connect(store_, &RouteStore::routesChanged, this, &RouteListColumnModel::routesChanged);
        connect(store_, &RouteStore::routesChanged, this, &RouteListColumnModel::refreshCeilingsAfterEdit);
        connect(store_, &RouteStore::availableProcessesChanged, this, &RouteListColumnModel::processesChanged);
        connect(store_, &RouteStore::meterModelsChanged, this, &RouteListColumnModel::metersChanged);
    }
    // Everything read through the store may differ now, also when it became null, so each group of
    // properties is announced here instead of waiting for the new store's first change.
    emit storeChanged();
    emit routesChanged();
    emit processesChanged();
    emit metersChanged();
    // Needs its own call: the ceiling refresh is connected to the store's routesChanged, not to
    // this model's signal emitted above.
    refreshCeilings();
}

void RouteListColumnModel::setOptimizer(QObject* optimizer) {
    if (optimizer == optimizer_) return;
    optimizer_ = optimizer;
    emit optimizerChanged();
}

QString RouteListColumnModel::countText() const {
    return countText(store_ ? store_->routes().size() : 0);
}

bool RouteListColumnModel::hasRoutes() const {
    return store_ && !store_->routes().empty();
}

bool RouteListColumnModel::hasLocalPlayerRoute() const {
    return store_ && store_->hasLocalPlayerRoute();
}

QString RouteListColumnModel::addRouteTooltip() const {
    return addRouteTooltip(store_ ? store_->availableProcesses().size() : 0);
}

void RouteListColumnModel::moveRouteSelection(int offset) {
    if (!store_) return;
    std::vector<support::Uuid> ids;
    for (const AppRoute& route : store_->routes()) ids.push_back(route.id);
    // With no routes there is no target and the selection stays untouched. At either end the
    // target equals the current route, which is then set again.
    if (const auto target = selectionTarget(ids, store_->selectedRouteID(), offset)) {
        store_->setSelectedRouteID(target);
    }
}

void RouteListColumnModel::selectRoute(const QString& routeID) {
    // Text that doesn't parse as an id is ignored, so it can't clear the selection.
    if (const auto id = uuidFromText(routeID); store_ && id) store_->setSelectedRouteID(id);
}

void RouteListColumnModel::toggleAudio(const QString& routeID) {
    const auto id = uuidFromText(routeID);
    if (!store_ || !id) return;
    // Asks the store instead of taking the row's shown state, which may lag behind the engine.
    if (store_->liveEngines().contains(*id)) {
        store_->stopAudio(*id);
    } else {
        store_->startAudio(*id, false);
    }
}

void RouteListColumnModel::setActivation(const QString& mode, const QString& routeID) {
    if (store_) store_->setActivationMode(mode, routeID);
}

void RouteListColumnModel::removeRoute(const QString& routeID) {
    if (const auto id = uuidFromText(routeID); store_ && id) store_->removeRoute(*id);
}

void RouteListColumnModel::addLocalPlayerRoute() {
    if (store_) store_->addLocalPlayerRoute();
}

QVariantMap RouteListColumnModel::meters() const {
    QVariantMap byRoute;
    if (!store_) return byRoute;
    for (const AppRoute& record : store_->routes())
        byRoute.insert(QString::fromStdString(record.id.toString()),
                       QVariant::fromValue<QObject*>(store_->meters().model(record.id)));
    return byRoute;
}

void RouteListColumnModel::refreshCeilings() {
    QStringList active;
    if (store_) {
        for (const AppRoute& record : store_->routes()) {
            const auto chain = store_->dspChain(record.id);
            // A route may have no chain yet; it then counts as having no active ceiling.
            if (chain && chain->isSafetyCeilingActive()) active << QString::fromStdString(record.id.toString());
        }
    }
    // The comparison includes order, so the signal also fires when the same routes are listed in
    // another sequence.
    if (active == ceilingRouteIDs_) return;
    ceilingRouteIDs_ = std::move(active);
    emit ceilingRouteIDsChanged();
}

// The store announces an edit before its render chain takes it: the ceiling is read again once the
// edit is done.
void RouteListColumnModel::refreshCeilingsAfterEdit() {
    refreshCeilings();
    // The queued call runs once control is back in the event loop, after the code that emitted the
    // signal has finished. Qt drops it if this model is destroyed first.
    QMetaObject::invokeMethod(this, &RouteListColumnModel::refreshCeilings, Qt::QueuedConnection);
}

void RouteListColumnModel::runScheduledSweep() {
    // The cast gives null for an unset or destroyed optimizer as well as for an object of another
    // type, and the sweep is then skipped.
    auto* model = qobject_cast<OptimizationEngineModel*>(optimizer_.data());
    if (store_ && model) model->runIfDueAtLaunch(*store_);
}

}  // namespace sorvane
