// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed steps and the three figures of the landing shown when no route is selected.
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class EmptyDeskLandingModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int routeCount READ routeCount WRITE setRouteCount NOTIFY routeCountChanged)
    // Each step: `number`, `icon`, `title`, `detail`.
    Q_PROPERTY(QVariantList steps READ steps CONSTANT)
    // Each figure: `title`, `value`, `note`.
    Q_PROPERTY(QVariantList figures READ figures NOTIFY routeCountChanged)

public:
    explicit EmptyDeskLandingModel(QObject* parent = nullptr);

    int routeCount() const { return routeCount_; }
    void setRouteCount(int count);
    QVariantList steps() const;
    QVariantList figures() const;

signals:
    void routeCountChanged();

private:
    int routeCount_ = 0;
};

}  // namespace sorvane
