// SPDX-License-Identifier: GPL-3.0-or-later
// The route store's operations behind the window's top bar, banners and landing.
#include <QVariantList>

#include "ui/engagement/retention_controller.h"
#include "ui/store/route_store.h"

namespace sorvane {

QObject* RouteStore::retentionForView() {
    return &retention_;
}

}  // namespace sorvane
