// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard focus ring of a row or a menu entry: the faders' blue outline around the item it
// fills, shown while `shown` holds (a control's visualFocus), so focus reads at a glance against the
// dark ground however faint the row's own hover tint is.
import QtQuick

Rectangle {
    property bool shown: false

    anchors.fill: parent
    visible: shown
    color: "transparent"
    border.width: 1.5
    border.color: Qt.rgba(0.35, 0.6, 1, 0.9)
}
