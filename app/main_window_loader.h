// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads the main window into a QML engine with every Zephra module available.
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace sorvane {

class RouteStore;

struct MainWindowLoader {
    MainWindowLoader() = delete;

    // The loaded window, or null (the engine has printed why). A login-item launch keeps it hidden.
    static QQuickWindow* load(QQmlApplicationEngine& engine, RouteStore& store, bool showProcessPicker,
                              bool loginItemLaunch);
};

}  // namespace sorvane
