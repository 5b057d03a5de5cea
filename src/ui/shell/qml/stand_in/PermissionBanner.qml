// Stand-in until the window banners land: shown only while capture is denied.
import QtQuick
import QtQuick.Controls

Rectangle {
    property var store
    readonly property bool shouldShow: store !== null && store !== undefined && store.audioPermissionStatus === "denied"
    implicitHeight: 44
    radius: 12
    color: "#2a1c1c"
    border.color: Qt.rgba(0.9, 0.4, 0.35, 0.45)
    Label {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 14
        text: qsTr("Audio capture is not allowed")
        color: "#f0d6d0"
    }
}
