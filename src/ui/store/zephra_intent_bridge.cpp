// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/zephra_intent_bridge.h"

#include "ui/store/route_store.h"

namespace sorvane {

// Fetches the current store and marks the shortcut's label on it before handing it to the caller.
RouteStore* ZephraIntentBridge::store(const QString& label) {
    RouteStore* store = RouteStore::current();
    if (!store) return nullptr;
    store->markShortcutActivity(label);
    return store;
}

}  // namespace sorvane
