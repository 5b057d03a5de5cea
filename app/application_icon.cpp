// SPDX-License-Identifier: GPL-3.0-or-later
#include "application_icon.h"

namespace sorvane {

// Gathers the three embedded PNG sizes into one icon, so Qt can pick the best fit.
QIcon ApplicationIcon::make() {
    QIcon icon;
    for (const int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/application-icon/com.sorvane.Zephra-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace sorvane
