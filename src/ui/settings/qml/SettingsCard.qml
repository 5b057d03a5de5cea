// SPDX-License-Identifier: GPL-3.0-or-later
// One card of the settings panel: a column of rows on the kit's card background.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit

Item {
    id: card

    default property alias content: column.data
    property real spacing: 10
    property real padding: 12
    property real cornerRadius: 12

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 2 * padding

    HUDCardBackground {
        anchors.fill: parent
        cornerRadius: card.cornerRadius
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: card.padding
        spacing: card.spacing
    }
}
