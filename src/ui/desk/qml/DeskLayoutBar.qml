// SPDX-License-Identifier: GPL-3.0-or-later
// The layout bar over the desk's route list.
import QtQuick
import Zephra.Layouts

LayoutBar {
    id: bar

    required property DeskWindow desk

    objectName: "layoutBar"
    store: bar.desk.store
}
