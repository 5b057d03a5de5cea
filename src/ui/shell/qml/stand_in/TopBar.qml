// Stand-in until the top bar lands: its contract (store, feedbackRequested, settingsRequested).
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: bar
    property var store
    signal feedbackRequested()
    signal settingsRequested()
    implicitHeight: 42

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12
        Label {
            text: qsTr("Capture") + " " + (bar.store ? bar.store.liveRouteIDs.length : 0)
            color: "#c8ccd4"
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        Button {
            text: qsTr("Feedback")
            Accessible.name: qsTr("Feedback")
            onClicked: bar.feedbackRequested()
        }
        Button {
            text: qsTr("Settings")
            Accessible.name: qsTr("Settings")
            onClicked: bar.settingsRequested()
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: Qt.rgba(1, 1, 1, 0.08)
    }
}
