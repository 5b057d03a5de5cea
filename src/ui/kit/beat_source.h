// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a beat-driven overlay follows: one route's ten beat levels and the signal of their change.
// The route store's meter models are beat sources; the kit never needs to know more of them.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "core/store/route_meter_levels.h"

namespace sorvane {

class BeatSource : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    virtual const RouteMeterLevels::Bands& beatLevels() const = 0;

signals:
    void beatLevelsChanged();
};

}  // namespace sorvane
