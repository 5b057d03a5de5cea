// SPDX-License-Identifier: GPL-3.0-or-later
// The editor column's slot for the selected route: it loads the window's editor and carries the
// route the editor shows, which the editor reads from its parent once placed.
import QtQuick

Loader {
    required property string modelData
    readonly property string routeID: modelData
}
