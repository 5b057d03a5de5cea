// SPDX-License-Identifier: GPL-3.0-or-later
// The layout's screenshot states: the save-layout sheet over a desk with routes, a saved layout and
// two saved places.
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include "demo_desk.h"
#include "screenshot_state.h"
#include "ui/layouts/location_layout_controller.h"

namespace sorvane {

namespace {

bool saveOneLayoutAndTwoPlaces(DemoDesk& desk, QString& error) {
    RouteStore& store = desk.store();
    if (!store.layouts().saveCurrentDesk("Evening mix")) {
        error = QStringLiteral("the demo desk could not be saved as a layout");
        return false;
    }
    // The place carries the name the location settings suggest, in the interface's language.
    store.locationLayouts()->addPlace(QCoreApplication::translate("LocationSettingsSection", "Home").toStdString(),
                                      52.5200, 13.4050);
    store.locationLayouts()->addPlace("Studio", 52.4970, 13.4530);
    return true;
}

QQuickItem* findItem(QQuickItem* item, const QString& objectName) {
    if (item->objectName() == objectName) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, objectName)) return found;
    return nullptr;
}

// Presses the bar's save button the way the user does: the bar then presents its sheet.
bool presentSaveSheet(QQuickWindow& window, QString& error) {
    QQuickItem* bar = findItem(window.contentItem(), QStringLiteral("layoutBar"));
    if (!bar) {
        error = QStringLiteral("the window has no layout bar");
        return false;
    }
    bar->setProperty("showSaveSheet", true);
    return true;
}

}  // namespace

QList<ScreenshotState> layoutScreenshotStates() {
    return {
        {.fileName = QStringLiteral("layout-save.png"),
         .routes = 3,
         .prepareDesk = saveOneLayoutAndTwoPlaces,
         .prepareWindow = presentSaveSheet},
    };
}

}  // namespace sorvane
