// The screenshot states of the editor's preset controls, correction lane and profile picker.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include "demo_desk.h"
#include "screenshot_state.h"

namespace sorvane {

namespace {

// Selects the desk's first route, the one the lane is shown for.
bool selectFirstRoute(DemoDesk& desk, QString& error) {
    RouteStore& store = desk.store();
    if (store.routes().empty()) {
        error = QStringLiteral("the demo desk has no route");
        return false;
    }
    store.setSelectedRouteID(store.routes().front().id);
    return true;
}

// Puts a correction lane for the selected route at the top of the editor column and opens its
// profile picker over the window.
bool openCorrectionPicker(QQuickWindow& window, QString& error) {
    QQmlEngine* engine = qmlEngine(&window);
    auto* column = window.findChild<QQuickItem*>(QStringLiteral("editorColumn"));
    auto* store = window.property("store").value<RouteStore*>();
    if (!engine || !column || !store || !store->selectedRouteID()) {
        error = QStringLiteral("the editor column or the selected route is missing");
        return false;
    }
    QQmlComponent component(engine);
    component.setData("import Zephra.Editor\nCorrectionLane {}", QUrl());
    auto* lane = qobject_cast<QQuickItem*>(component.beginCreate(engine->rootContext()));
    if (!lane) {
        error = component.errorString();
        return false;
    }
    lane->setParent(column);
    lane->setParentItem(column);
    lane->setProperty("store", QVariant::fromValue(store));
    lane->setProperty("routeID", QString::fromStdString(store->selectedRouteID()->toString()));
    component.completeCreate();
    lane->setWidth(column->width());
    QMetaObject::invokeMethod(lane, "openPicker");
    return true;
}

}  // namespace

QList<ScreenshotState> editorSheetsScreenshotStates() {
    return {
        {.fileName = QStringLiteral("correction-picker.png"),
         .routes = 2,
         .prepareDesk = selectFirstRoute,
         .prepareWindow = openCorrectionPicker},
    };
}

}  // namespace sorvane
