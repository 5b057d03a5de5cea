// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desk's dark palette, for every control that takes its colours from the application.
#include <QPalette>

namespace sorvane {

struct DarkPalette {
    DarkPalette() = delete;

    static QPalette make();
};

}  // namespace sorvane
