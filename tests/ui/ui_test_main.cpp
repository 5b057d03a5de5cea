// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of every ui test program: GoogleTest inside a QCoreApplication, so queued calls,
// timers and D-Bus replies have an event loop to run on, under a fixed ICU locale.
#include <QCoreApplication>
#include <gmock/gmock.h>

#include "fixed_test_locale.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    sorvane::testing::useFixedTestLocale();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
