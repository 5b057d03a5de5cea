// Stand-in until the empty-desk landing lands: its contract (store, showProcessPicker).
import QtQuick
import QtQuick.Controls

Rectangle {
    property var store
    property bool showProcessPicker: false
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.035)
    border.color: Qt.rgba(1, 1, 1, 0.08)
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 520)
        spacing: 10
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Build your listening desk")
            color: "#eef1f5"
            font.pixelSize: 24
            font.weight: Font.DemiBold
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: qsTr("Pick a supported music or entertainment app, give it its own EQ, then pin the output and correction profile you actually listen with.")
            color: "#9aa3ad"
        }
    }
}
