// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot states of the editor's preset controls, correction lane and profile picker.
#include "demo_desk.h"
#include "screenshot_state.h"

namespace sorvane {

namespace {

// Selects the desk's first route and asks for its correction-profile picker, as the route row's
// headphone button does; the editor opens the picker from its correction lane.
bool requestCorrectionPicker(DemoDesk& desk, QString& error) {
    RouteStore& store = desk.store();
    if (store.routes().empty()) {
        error = QStringLiteral("the demo desk has no route");
        return false;
    }
    store.setSelectedRouteID(store.routes().front().id);
    store.setCorrectionPickerRequested(true);
    return true;
}

}  // namespace

QList<ScreenshotState> editorSheetsScreenshotStates() {
    return {
        {.fileName = QStringLiteral("correction-picker.png"), .routes = 2, .prepareDesk = requestCorrectionPicker},
    };
}

}  // namespace sorvane
