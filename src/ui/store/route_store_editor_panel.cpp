// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor panel asks of the store beyond the edits every view shares.
#include <algorithm>
#include <cmath>

#include "ui/store/route_store.h"

namespace sorvane {

void RouteStore::previewOutputTrim(double trimDb, const support::Uuid& routeID) {
    if (!std::isfinite(trimDb) || !route(routeID)) return;
    if (const auto chain = dspChain(routeID)) chain->setOutputTrim(std::clamp(trimDb, -24.0, 12.0));
}

}  // namespace sorvane
