// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of every core test program: GoogleTest under a fixed ICU locale.
#include <gmock/gmock.h>

#include "fixed_test_locale.h"

int main(int argc, char** argv) {
    sorvane::testing::useFixedTestLocale();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
