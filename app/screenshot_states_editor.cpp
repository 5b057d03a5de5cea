// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's screenshot states: the live route's editor with a shaped tone desk.
#include "demo_desk.h"
#include "screenshot_state.h"

namespace sorvane {

namespace {

// Selects the live route (the first) and gives its desk a shape worth a curve.
bool shapeLiveRoute(DemoDesk& desk, QString& error) {
    RouteStore& store = desk.store();
    if (store.routes().empty()) {
        error = QStringLiteral("the demo desk has no route to edit");
        return false;
    }
    const support::Uuid id = store.routes().front().id;
    store.setSelectedRouteID(id);
    const double gains[] = {5, 4, 2, 0, -2, -3, -1, 2, 4, 3};
    for (std::int64_t band = 0; band < 10; ++band) store.setBandGain(gains[band], band, id);
    store.setOutputTrim(-1.5, id);
    return true;
}

}  // namespace

QList<ScreenshotState> editorScreenshotStates() {
    return {
        {.fileName = QStringLiteral("editor.png"), .routes = 3, .liveRoutes = 1, .prepareDesk = shapeLiveRoute},
    };
}

}  // namespace sorvane
