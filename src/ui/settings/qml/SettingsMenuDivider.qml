// SPDX-License-Identifier: GPL-3.0-or-later
// The line between groups of choices in a settings drop-down list.
import QtQuick

Rectangle {
    implicitHeight: 1
    color: Qt.rgba(1, 1, 1, 0.12)
}
