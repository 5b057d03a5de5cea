// SPDX-License-Identifier: GPL-3.0-or-later
// The about window: "About Zephra", never smaller than 620 × 520, always dark; Escape or Ctrl+W
// closes it.
import QtQuick
import QtQuick.Window
import Zephra.Settings

Window {
    id: aboutWindow
    title: qsTr("About Zephra")
    width: 700
    height: 640
    minimumWidth: 620
    minimumHeight: 520
    color: "#1c1d21"

    AboutView {
        anchors.fill: parent
    }

    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        onActivated: aboutWindow.close()
    }
}
