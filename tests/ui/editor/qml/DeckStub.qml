// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the player deck the editor panel is given: it keeps what the panel hands it.
import QtQuick

Item {
    property var store: null
    property string routeID
    implicitHeight: 60
}
