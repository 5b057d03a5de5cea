// Stand-in until the window banners land: shown only while an update is available.
import QtQuick
import QtQuick.Controls

Rectangle {
    property var store
    readonly property bool shouldShow: store !== null && store !== undefined && store.updateChecker.hasAvailableUpdate
    implicitHeight: 44
    radius: 12
    color: "#1c2430"
    border.color: Qt.rgba(0.8, 0.83, 0.88, 0.35)
    Label {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.leftMargin: 14
        text: qsTr("A new version is available")
        color: "#dde3ea"
    }
}
