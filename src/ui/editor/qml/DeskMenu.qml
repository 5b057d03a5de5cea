// SPDX-License-Identifier: GPL-3.0-or-later
// A pull-down menu of the tone desk on the dark HUD surface; its items show a checkmark on the
// current choice and submenus open to the side.
import QtQuick
import QtQuick.Templates as T

T.Menu {
    id: menu

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: 5
    overlap: 2
    margins: 4

    delegate: DeskMenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: {
            let widest = 180
            for (let i = 0; i < count; ++i) {
                const item = itemAtIndex(i)
                if (item) widest = Math.max(widest, item.implicitWidth)
            }
            return widest
        }
        model: menu.contentModel
        interactive: Window.window ? contentHeight > Window.window.height : false
        clip: true
        currentIndex: menu.currentIndex
    }

    background: Rectangle {
        implicitWidth: 180
        radius: 10
        color: "#1b1e23"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }
}
