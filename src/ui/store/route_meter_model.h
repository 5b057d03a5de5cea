// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The observable meter readings of one route for the interface: input and output level and ten
// beat levels, quantised and scaled by RouteMeterLevels, announced only when a shown value changes.
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "core/store/route_meter_levels.h"
#include "ui/kit/beat_source.h"

namespace sorvane {

// The base is named in full so that the QML type tools find it in the kit.
class RouteMeterModel : public sorvane::BeatSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route store")
    Q_PROPERTY(double inputLevel READ inputLevel NOTIFY inputLevelChanged)
    Q_PROPERTY(double outputLevel READ outputLevel NOTIFY outputLevelChanged)
    Q_PROPERTY(QVariantList beatLevels READ beatLevelsForView NOTIFY beatLevelsChanged)

public:
    explicit RouteMeterModel(QObject* parent = nullptr);

    // The shared model that never moves, shown for a route without a model of its own; C++ owns it
    // for the whole run.
    static RouteMeterModel& silent();

    // One meter tick's readings: linear levels and one linear beat peak per band.
    void update(double input, double output, const std::vector<double>& beat);
    void reset();

    double inputLevel() const { return levels_.inputLevel(); }
    double outputLevel() const { return levels_.outputLevel(); }
    const RouteMeterLevels::Bands& beatLevels() const override { return levels_.beatLevels(); }

signals:
    void inputLevelChanged();
    void outputLevelChanged();

private:
    void announce(const RouteMeterLevels::Changes& changes);
    QVariantList beatLevelsForView() const;

    RouteMeterLevels levels_;
};

}  // namespace sorvane
