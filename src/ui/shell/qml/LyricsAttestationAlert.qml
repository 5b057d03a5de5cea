// SPDX-License-Identifier: GPL-3.0-or-later
// The question asked before lyrics are first looked up online: whether the user owns the music.
import QtQuick
import QtQuick.Controls

Dialog {
    id: alert
    // Called with the user's answer; either answer closes the alert.
    signal answered(bool ownsMusic)

    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: 440
    title: qsTr("About synced lyrics")
    onRejected: answered(false)

    padding: 20
    topPadding: 8
    background: Rectangle {
        radius: 14
        color: "#1a1d22"
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 0.5
    }
    header: Label {
        text: alert.title
        textFormat: Text.PlainText
        color: "#eef1f5"
        font.pixelSize: 15
        font.weight: Font.DemiBold
        padding: 20
        bottomPadding: 4
    }

    contentItem: Label {
        color: "#c9cfd7"
        lineHeight: 1.15
        text: qsTr("Zephra can look up synced lyrics online for this song. Doing so sends its title and artist to a community lyrics service — nothing else, and nothing until you say yes. This feature exists to restore the \"lost lyrics\" of music you already own — files that shipped without their lyric sheets.\n\nDo you own this music and use lyric sync only for that?")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }

    footer: DialogButtonBox {
        padding: 16
        background: null
        Button {
            id: refuseButton
            objectName: "refuseLyricsButton"
            text: qsTr("No — turn off online lyrics")
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }
        Button {
            id: acceptButton
            text: qsTr("Yes — I own my music")
            Accessible.name: text
            highlighted: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            onClicked: alert.answered(true)
        }
    }
    onOpened: acceptButton.forceActiveFocus()
}
