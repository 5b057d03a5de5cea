// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/route_list_model.h"

#include <QString>

namespace sorvane {

namespace {
// Holds a snapshot of rows and answers view queries from it. setRows compares the new route ids
// with the held ones by position: the same ids in the same order lead to updates in place,
// anything else to a model reset. Views then read single fields through data, under the names
// roleNames gives to QML, and text leaves as QString decoded from UTF-8.
QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}
}  // namespace

RouteListModel::RouteListModel(QObject* parent) : QAbstractListModel(parent) {}

// Compares ids only, so a route with a new name or status still counts as unchanged here. The size
// check must come first, because the loop indexes both lists by the new length.
bool RouteListModel::sameRouteOrder(const std::vector<Row>& rows) const {
    if (rows.size() != rows_.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].route.id != rows_[i].route.id) return false;
    return true;
}

void RouteListModel::setRows(std::vector<Row> rows) {
    if (!sameRouteOrder(rows)) {
        // With A, B held, both B, A and A, B, C end here. The swap has to sit between the two
        // calls, as views discard their indexes and read the rows afresh afterwards.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == rows_[i]) continue;
        rows_[i] = std::move(rows[i]);
        const QModelIndex changed = index(static_cast<int>(i));
        // No role list is passed, so views treat every role of the row as changed.
        emit dataChanged(changed, changed);
    }
}

int RouteListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows in a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RouteListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const AppRoute& route = row.route;
    switch (role) {
        case idRole:
            return text(route.id.toString());
        case bundleIDRole:
            return text(route.bundleID);
        case Qt::DisplayRole:
        case displayNameRole:
            return text(route.displayName);
        case kindRole:
            return text(rawValue(route.kind));
        case healthRole:
            return text(rawValue(route.health));
        case activationModeRole:
            return text(rawValue(route.activationMode));
        case isLiveRole:
            return row.isLive;
        case statusTextRole:
            return text(row.statusText);
        case channelCountRole:
            return static_cast<qlonglong>(route.effectiveOutputChannelCount);
        case layoutDescriptionRole:
            return text(route.effectiveOutputLayoutDescription);
        case captureModeRole:
            return text(rawValue(route.lastCaptureMode));
        default:
            return {};
    }
}

QHash<int, QByteArray> RouteListModel::roleNames() const {
    return {{idRole, "routeID"},
            {bundleIDRole, "bundleID"},
            {displayNameRole, "displayName"},
            {kindRole, "kind"},
            {healthRole, "health"},
            {activationModeRole, "activationMode"},
            {isLiveRole, "isLive"},
            {statusTextRole, "statusText"},
            {channelCountRole, "channelCount"},
            {layoutDescriptionRole, "layoutDescription"},
            {captureModeRole, "captureMode"}};
}

}  // namespace sorvane
