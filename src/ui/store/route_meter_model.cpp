// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/route_meter_model.h"

#include "ui/store/cpp_owned.h"

namespace sorvane {

// Feeds readings to levels_ and turns the change flags it returns into notify signals. The levels
// are already stored when a signal goes out, so a binding that reads back gets the new value.
RouteMeterModel::RouteMeterModel(QObject* parent) : BeatSource(parent) {}

RouteMeterModel& RouteMeterModel::silent() {
    // Built on the first call without a parent, so no QObject tree deletes it.
    static RouteMeterModel* const shared = cppOwned(new RouteMeterModel());
    return *shared;
}

void RouteMeterModel::update(double input, double output, const std::vector<double>& beat) {
    announce(levels_.update(input, output, beat));
}

void RouteMeterModel::reset() {
    announce(levels_.reset());
}

void RouteMeterModel::announce(const RouteMeterLevels::Changes& changes) {
    if (changes.input) emit inputLevelChanged();
    if (changes.output) emit outputLevelChanged();
    if (changes.beat) emit beatLevelsChanged();
}

QVariantList RouteMeterModel::beatLevelsForView() const {
    QVariantList list;
    for (double level : levels_.beatLevels()) list.append(level);
    return list;
}

}  // namespace sorvane
