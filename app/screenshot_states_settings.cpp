// SPDX-License-Identifier: GPL-3.0-or-later
// The settings's screenshot states.
#include <QMetaObject>

#include "screenshot_state.h"

namespace sorvane {

// Supplies the one state that shows the settings, by asking the loaded window's model to open
// them. A missing model or action fails the state, so no picture of the plain window is saved
// under this name.
QList<ScreenshotState> settingsScreenshotStates() {
    return {
        {.fileName = QStringLiteral("settings.png"),
         .routes = 2,
         .prepareWindow =
             [](QQuickWindow& window, QString& error) {
                 QObject* model = window.property("model").value<QObject*>();
                 if (!model || !QMetaObject::invokeMethod(model, "openSettings")) {
                     error = QStringLiteral("the window model could not open the settings");
                     return false;
                 }
                 return true;
             }},
    };
}

}  // namespace sorvane
