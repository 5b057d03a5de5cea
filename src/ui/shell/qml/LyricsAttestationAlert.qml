// The question asked before lyrics are first looked up online: whether the user owns the music.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Dialog {
    id: alert
    // Called with the user's answer; either answer closes the alert.
    signal answered(bool ownsMusic)

    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: 440
    title: qsTr("About synced lyrics")
    Accessible.name: title
    onRejected: answered(false)

    contentItem: Label {
        text: qsTr("Zephra can look up synced lyrics online for this song. Doing so sends its title and artist to a community lyrics service — nothing else, and nothing until you say yes. This feature exists to restore the \"lost lyrics\" of music you already own — files that shipped without their lyric sheets.\n\nDo you own this music and use lyric sync only for that?")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }

    footer: DialogButtonBox {
        Button {
            id: refuseButton
            objectName: "refuseLyricsButton"
            text: qsTr("No — turn off online lyrics")
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            id: acceptButton
            text: qsTr("Yes — I own my music")
            Accessible.name: text
            highlighted: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            onClicked: alert.answered(true)
        }
    }
    onOpened: acceptButton.forceActiveFocus()
}
