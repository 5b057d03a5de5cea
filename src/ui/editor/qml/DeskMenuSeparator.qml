// SPDX-License-Identifier: GPL-3.0-or-later
// The divider between groups of a desk menu.
import QtQuick
import QtQuick.Templates as T

T.MenuSeparator {
    implicitHeight: 9
    contentItem: Rectangle {
        implicitHeight: 1
        color: Qt.rgba(1, 1, 1, 0.1)
    }
}
