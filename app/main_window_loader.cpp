// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window_loader.h"

#include "ui/store/route_store.h"

namespace sorvane {

QQuickWindow* MainWindowLoader::load(QQmlApplicationEngine& engine, RouteStore& store, bool showProcessPicker,
                                     bool loginItemLaunch) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("store"), QVariant::fromValue(&store)},
                                 {QStringLiteral("showProcessPicker"), showProcessPicker},
                                 {QStringLiteral("loginItemLaunch"), loginItemLaunch}});
    // The window is created by its type name, wherever its module keeps the file.
    engine.loadData(QByteArrayLiteral("import Zephra.Desk\nDeskWindow {}\n"));
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

}  // namespace sorvane
