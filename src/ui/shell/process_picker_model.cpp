// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/process_picker_model.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <algorithm>

#include "core/audio/process_category.h"

namespace sorvane {

namespace {

// Keeps a filtered copy of the store's discovered processes and serves it to QML as two lists.
// refresh() rebuilds shown_ when the store is replaced or announces new processes, and its one
// signal makes the rows, headers and empty state read again. All of these derive from shown_,
// split by isRunningOutput, so the header counts match the rows. pick() looks up the chosen row in
// the same copy and passes it to the store.
bool isOffered(const ProcessDiscoveryService::Entry& entry) {
    if (entry.bundleID.empty()) return false;
    return ProcessCategory::isEntertainment(entry.bundleID) || ProcessCategory::isWebApp(entry.bundleID);
}

}  // namespace

ProcessPickerModel::ProcessPickerModel(QObject* parent) : QObject(parent) {}

std::vector<ProcessPickerModel::Entry> ProcessPickerModel::offered(const std::vector<Entry>& processes) {
    std::vector<Entry> result;
    std::copy_if(processes.begin(), processes.end(), std::back_inserter(result), isOffered);
    return result;
}

QString ProcessPickerModel::detail(const Entry& entry) {
    return QString::fromStdString(entry.bundleID) + QStringLiteral("  \u00B7  pid ") + QString::number(entry.pid);
}

void ProcessPickerModel::setStore(RouteStore* store) {
    if (store == store_) return;
    // Drops the connections from the old store to this model, so that its later changes no longer
    // refresh lists built from the new one.
    if (store_) disconnect(store_, nullptr, this, nullptr);
    store_ = store;
    if (store_) {
        connect(store_, &RouteStore::availableProcessesChanged, this, &ProcessPickerModel::refresh);
    }
    emit storeChanged();
    // The new store may already hold processes and need not announce them again, so the lists are
    // filled at once; a null store empties them.
    refresh();
}

void ProcessPickerModel::refresh() {
    shown_ = store_ ? offered(store_->availableProcesses()) : std::vector<Entry>{};
    emit processesChanged();
}

QVariantList ProcessPickerModel::rows(bool isRunningOutput) const {
    QVariantList list;
    for (const Entry& entry : shown_) {
        if (entry.isRunningOutput != isRunningOutput) continue;
        // QVariant has no constructor for every integer type, so the id is widened to qint64, the
        // type pick() takes back.
        list.append(QVariantMap{{"objectID", static_cast<qint64>(entry.objectID)},
                                {"displayName", QString::fromStdString(entry.displayName)},
                                {"detail", detail(entry)},
                                {"emphasized", isRunningOutput}});
    }
    return list;
}

qsizetype ProcessPickerModel::count(bool isRunningOutput) const {
    return std::count_if(shown_.begin(), shown_.end(),
                         [&](const Entry& entry) { return entry.isRunningOutput == isRunningOutput; });
}

QVariantList ProcessPickerModel::playing() const {
    return rows(true);
}

QVariantList ProcessPickerModel::ready() const {
    return rows(false);
}

QString ProcessPickerModel::playingHeader() const {
    return QCoreApplication::translate("ProcessPicker", "PLAYING NOW (%1)").arg(count(true));
}

QString ProcessPickerModel::readyHeader() const {
    return QCoreApplication::translate("ProcessPicker", "READY (%1)").arg(count(false));
}

bool ProcessPickerModel::offersNothing() const {
    return shown_.empty();
}

void ProcessPickerModel::pick(qint64 objectID) {
    if (!store_) return;
    const auto found =
        std::find_if(shown_.begin(), shown_.end(), [&](const Entry& entry) { return entry.objectID == objectID; });
    // A row may be picked after its process has left the list; such an id is ignored and picked()
    // is not emitted.
    if (found == shown_.end()) return;
    // Passes a copy, because a refresh() during the call would replace shown_ and leave the
    // iterator dangling.
    store_->addRoute(Entry(*found));
    emit picked();
}

}  // namespace sorvane
