// SPDX-License-Identifier: GPL-3.0-or-later
// The auto-following lyrics list of both lyrics views: every line of the current track, the sung
// one held at `anchorY` of the visible height. The pointer over the list pauses following until it
// has been away for two seconds, or until the resume button is pressed.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Zephra.Kit
import Zephra.Playback
import Zephra.Player

Item {
    id: scroll

    property LocalPlayerModel player: null
    property int fontSize: 17
    property int weight: Font.Bold
    property real lineGap: 16
    property real topInset: 60
    property real bottomInset: 90
    property real anchorY: 0.32
    property bool minimalMotion: ViewEnvironment.values.minimalMotion // qmllint disable type

    readonly property var lines: player ? player.lyrics : []
    readonly property int currentIndex: player ? player.currentLyricIndex : -1
    readonly property alias followSuspended: follow.followSuspended
    readonly property alias contentY: list.contentY
    readonly property color paleHighlight: Kit.accentColor(InterfaceAccent.Silver)

    // The row of line `index`, or null.
    function rowAt(index) {
        return index >= 0 ? rows.itemAt(index) : null
    }

    function glide() {
        const row = rowAt(currentIndex)
        const target = row ? follow.glideTarget(currentIndex, row.y, row.height, list.height, list.contentHeight)
                           : follow.glideTarget(-1, 0, 0, list.height, list.contentHeight)
        glideAnimation.stop()
        glideAnimation.to = target
        glideAnimation.start()
    }

    LyricsFollow {
        id: follow
        anchorY: scroll.anchorY
        onGlideRequested: scroll.glide()
    }

    Connections {
        target: scroll.player
        function onCurrentLyricIndexChanged() {
            follow.lineChanged()
        }
    }

    NumberAnimation {
        id: glideAnimation
        target: list
        property: "contentY"
        duration: scroll.minimalMotion ? 180 : 450
        easing.type: scroll.minimalMotion ? Easing.OutQuad : Easing.InOutQuad
    }

    HoverHandler {
        onHoveredChanged: hovered ? follow.pointerEntered() : follow.pointerExited()
    }

    Flickable {
        id: list
        objectName: "lyricsList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Lines fade out over the top tenth and the bottom sixth, where shaders are available.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: fadeMask
        }

        Column {
            id: column
            width: list.width
            spacing: scroll.lineGap

            Item {
                objectName: "lyricsTop"
                width: 1
                height: scroll.topInset
            }

            Repeater {
                id: rows
                model: scroll.lines

                delegate: Item {
                    id: line
                    required property var modelData
                    required property int index
                    readonly property bool isEmpty: modelData.text === ""

                    x: 6
                    width: column.width - 12
                    height: isEmpty ? 8 : row.implicitHeight

                    LyricLineRow {
                        id: row
                        objectName: "lyricLineRow" + line.index
                        visible: !line.isEmpty
                        width: parent.width
                        text: line.modelData.text
                        isCurrent: line.index === scroll.currentIndex
                        seekable: typeof line.modelData.time === "number"
                        fontSize: scroll.fontSize
                        weight: scroll.weight
                        script: scroll.player ? scroll.player.lyricsScript : 0
                        minimalMotion: scroll.minimalMotion
                        onSeekRequested: scroll.player.seek(line.modelData.time)
                    }
                }
            }

            Item {
                width: 1
                height: scroll.bottomInset
            }
        }
    }

    Rectangle {
        id: fadeMask
        width: list.width
        height: list.height
        visible: false
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.10; color: "black" }
            GradientStop { position: 0.84; color: "black" }
            GradientStop { position: 1.0; color: "transparent" }
        }
    }

    T.Button {
        id: resumeButton
        objectName: "lyricsResumeButton"

        readonly property bool shown: follow.followSuspended && scroll.lines.length > 0

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: shown ? 10 : -4
        opacity: shown ? 1 : 0
        visible: opacity > 0
        enabled: shown
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: 24
        leftPadding: 10
        rightPadding: 10
        // Hover comes from a handler, which leaves the list's own hover (and so the pause) intact.
        hoverEnabled: false
        focusPolicy: Qt.StrongFocus
        Accessible.name: label.text
        onClicked: follow.resumeNow()

        HoverHandler {
            id: resumeHover
        }

        Behavior on opacity {
            NumberAnimation { duration: 160; easing.type: Easing.InOutQuad }
        }
        Behavior on anchors.bottomMargin {
            NumberAnimation { duration: 160; easing.type: Easing.InOutQuad }
        }

        contentItem: Row {
            spacing: 5
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow-down-to-line"
                size: 10
                color: Qt.alpha(scroll.paleHighlight, 0.95)
            }
            KitText {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Follow paused — resume")
                textFormat: Text.PlainText
                color: Qt.alpha(scroll.paleHighlight, 0.95)
                font.family: "monospace"
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.4
            }
        }

        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(0, 0, 0, resumeHover.hovered ? 0.7 : 0.55)
            border.width: 1
            border.color: Qt.alpha(scroll.paleHighlight, resumeButton.visualFocus ? 0.8 : 0.4)
        }
    }
}
