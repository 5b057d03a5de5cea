// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the ui test programs that need a QGuiApplication: GoogleTest on the offscreen
// platform, so windows, screens, painted items and QML components can be made and drawn, under a
// fixed ICU locale.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include "fixed_test_locale.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    QGuiApplication app(argc, argv);
    sorvane::testing::useFixedTestLocale();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
