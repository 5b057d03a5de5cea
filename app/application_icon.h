// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's own icon for its windows, so a dock or task switcher shows Zephra's mark even
// before (or without) matching the window to the installed desktop entry.
#include <QIcon>

namespace sorvane {

struct ApplicationIcon {
    // The shipped sizes of com.sorvane.Zephra, built into the executable.
    static QIcon make();
};

}  // namespace sorvane
