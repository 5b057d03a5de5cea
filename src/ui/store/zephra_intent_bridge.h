// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam between the shortcuts and the running application: the live route store, reached only
// once it has started its services, with each shortcut's action marked on it.
#include <QString>

namespace sorvane {

class RouteStore;

struct ZephraIntentBridge {
    ZephraIntentBridge() = delete;

    // The live store with `label` shown as the shortcut's activity and one more pulse; none, and
    // nothing marked, while no store runs.
    static RouteStore* store(const QString& label);
};

}  // namespace sorvane
