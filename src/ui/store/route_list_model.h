// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route list as the interface shows it: one row per route in display order, with the record's
// shown fields, whether the route is live and its status text. The route store refreshes it after
// every change; only rows that changed are announced.
#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/models/app_route.h"

namespace sorvane {

class RouteListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route store")

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        bundleIDRole,
        displayNameRole,
        kindRole,
        healthRole,
        activationModeRole,
        isLiveRole,
        statusTextRole,
        channelCountRole,
        layoutDescriptionRole,
        captureModeRole,
    };

    struct Row {
        AppRoute route;
        bool isLive = false;
        std::string statusText;
        friend bool operator==(const Row&, const Row&) = default;
    };

    explicit RouteListModel(QObject* parent = nullptr);

    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    bool sameRouteOrder(const std::vector<Row>& rows) const;

    std::vector<Row> rows_;
};

}  // namespace sorvane
