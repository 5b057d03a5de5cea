// Stand-in until the route list column lands: its contract (store, optimizer, minimalMotion, theme,
// showProcessPicker).
import QtQuick
import QtQuick.Controls

Rectangle {
    id: column
    property var store
    property var optimizer
    property bool minimalMotion: false
    property var theme
    property bool showProcessPicker: false
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.035)
    border.color: Qt.rgba(1, 1, 1, 0.08)

    ListView {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6
        clip: true
        model: column.store ? column.store.routeList : null
        delegate: ItemDelegate {
            required property string routeID
            required property string displayName
            width: ListView.view.width
            text: displayName
            highlighted: column.store.selectedRouteID === routeID
            Accessible.name: displayName
            contentItem: Label {
                text: parent.text
                textFormat: Text.PlainText
                color: "#e4e8ee"
                elide: Text.ElideRight
            }
            onClicked: column.store.selectedRouteID = routeID
        }
        footer: Button {
            width: ListView.view.width
            text: qsTr("Add app")
            Accessible.name: qsTr("Add app")
            onClicked: column.showProcessPicker = true
        }
    }
}
