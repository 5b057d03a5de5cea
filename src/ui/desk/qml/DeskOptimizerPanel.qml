// SPDX-License-Identifier: GPL-3.0-or-later
// The song-memory optimizer console under the desk's route list, in the active theme's beat colour.
import QtQuick
import Zephra.Editor
import Zephra.Kit

OptimizerConsole {
    id: panel

    required property DeskWindow desk

    store: panel.desk.store
    optimizer: panel.desk.model.optimizer // qmllint disable type
    accent: Kit.theme(panel.desk.model.activeTheme).beatAccent
}
