// SPDX-License-Identifier: GPL-3.0-or-later
// One lyric line of the lyrics list: drawn in the pale highlight while it is sung; a timed line
// jumps playback to itself when clicked (or activated from the keyboard).
import QtQuick
import QtQuick.Controls
import Zephra.Kit
import Zephra.Player

Item {
    id: row

    property string text
    property bool isCurrent: false
    property bool seekable: false
    property int fontSize: 17
    property int weight: Font.Bold
    // The writing system of the whole lyrics (LocalPlayerModel.lyricsScript).
    property int script: 0
    property bool minimalMotion: false

    // The line was clicked or activated; only for a seekable row.
    signal seekRequested()

    readonly property bool hovered: seekable && pointer.hovered
    readonly property color paleHighlight: Kit.accentColor(InterfaceAccent.Silver)
    readonly property real horizontalPadding: seekable ? 6 : 0
    readonly property real verticalPadding: seekable ? 2 : 0
    readonly property int lineSpacing: LyricsTypography.lineSpacing(script)
    readonly property string fontFamily: LyricsTypography.fontFamily(text)

    // 0 … 1: how far the row shows as current, and as hovered.
    property real currentness: isCurrent ? 1 : 0
    property real hoverness: hovered ? 1 : 0
    Behavior on currentness {
        enabled: !row.minimalMotion
        NumberAnimation { duration: 300; easing.type: Easing.InOutQuad }
    }
    Behavior on hoverness {
        NumberAnimation { duration: 120; easing.type: Easing.InOutQuad }
    }

    implicitWidth: words.implicitWidth + 2 * horizontalPadding
    implicitHeight: words.height + 2 * verticalPadding

    activeFocusOnTab: seekable
    Accessible.role: seekable ? Accessible.Button : Accessible.StaticText
    Accessible.name: text
    Accessible.description: seekable ? qsTr("Click to jump to this line") : ""
    Accessible.onPressAction: activate()
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Keys.onSpacePressed: activate()

    function activate() {
        if (seekable)
            seekRequested()
    }

    Rectangle {
        anchors.fill: parent
        radius: 6
        visible: row.seekable
        color: Qt.rgba(1, 1, 1, 0.07 * row.hoverness)
        border.width: row.activeFocus ? 1 : 0
        border.color: Qt.alpha(row.paleHighlight, 0.6)
    }

    FontMetrics {
        id: metrics
        font: words.font
    }

    KitText {
        id: words
        objectName: "lyricLineText"
        x: row.horizontalPadding
        y: row.verticalPadding
        width: Math.max(0, row.width - 2 * row.horizontalPadding)
        text: row.text
        textFormat: Text.PlainText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: LyricsTypography.isTrailing(row.script) ? Text.AlignRight : Text.AlignLeft
        lineHeightMode: row.lineSpacing > 0 ? Text.FixedHeight : Text.ProportionalHeight
        lineHeight: row.lineSpacing > 0 ? metrics.height + row.lineSpacing : 1
        font.family: row.fontFamily !== "" ? row.fontFamily : Qt.application.font.family // qmllint disable type
        font.pixelSize: row.fontSize
        font.weight: row.weight
        color: Qt.rgba(
            1 + (row.paleHighlight.r - 1) * row.currentness,
            1 + (row.paleHighlight.g - 1) * row.currentness,
            1 + (row.paleHighlight.b - 1) * row.currentness,
            (0.34 + 0.28 * row.hoverness) * (1 - row.currentness) + 0.97 * row.currentness)
    }

    HoverHandler {
        id: pointer
        enabled: row.seekable
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        enabled: row.seekable
        onTapped: row.activate()
    }

    ToolTip.visible: hovered
    ToolTip.delay: 700
    ToolTip.text: seekable ? qsTr("Click to jump to this line") : ""
}
