// SPDX-License-Identifier: GPL-3.0-or-later
// The plate behind the nudge card: a rim that fades from white at the top to faint at the bottom,
// and inside it a solid dark fill (no blur behind windows here), a dimming layer and a light from
// the top.
import QtQuick

Item {
    id: plate

    property real cornerRadius: 14

    Rectangle {
        anchors.fill: parent
        radius: plate.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.3) }
            GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.08) }
        }
    }
    Item {
        anchors.fill: parent
        anchors.margins: 1

        Rectangle {
            anchors.fill: parent
            radius: plate.cornerRadius - 1
            color: "#262a31"
        }
        Rectangle {
            anchors.fill: parent
            radius: plate.cornerRadius - 1
            color: Qt.rgba(0, 0, 0, 0.3)
        }
        Rectangle {
            anchors.fill: parent
            radius: plate.cornerRadius - 1
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.16) }
                GradientStop { position: 0.32; color: Qt.rgba(1, 1, 1, 0) }
            }
        }
    }
}
