// SPDX-License-Identifier: GPL-3.0-or-later
// The LOCATION card: switching layouts by place, the location permission, the saved places with
// the layout each applies, saving the current place and importing Home and Work from the contacts.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit
import Zephra.Settings

SettingsCard {
    id: root

    property var store: null

    LocationSettingsModel {
        id: locations
        store: root.store
    }

    SettingsSectionTitle {
        title: qsTr("LOCATION")
        icon: "location"
    }

    SettingsRow {
        objectName: "locationSwitchRow"
        title: qsTr("Switch layouts by location")
        detail: qsTr("When this computer arrives at a saved place, Zephra applies that place's desk layout. Coordinates stay on this computer — never uploaded.")
        isOn: locations.isEnabled
        onFlipped: on => locations.isEnabled = on
    }

    RowLayout {
        objectName: "locationPermissionRow"
        visible: locations.isEnabled
        Layout.fillWidth: true
        spacing: 10
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("Location permission")
        Accessible.description: locations.statusLabel

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            KitText {
                text: qsTr("Location access")
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            KitText {
                Layout.fillWidth: true
                text: qsTr("Used only to notice arrival at your saved places. Revoke anytime in your desktop's privacy settings.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 11
                font.weight: Font.Medium
            }
        }
        Item {
            Layout.minimumWidth: 10
        }
        RowLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 10
            RowLayout {
                spacing: 6
                KitIcon {
                    objectName: "locationStatusIcon"
                    name: locations.statusIcon
                    size: 11
                    color: locations.statusColor
                }
                KitText {
                    objectName: "locationStatusLabel"
                    text: locations.statusLabel
                    textFormat: Text.PlainText
                    color: locations.statusColor
                    font.family: "monospace"
                    font.pixelSize: 11
                    font.weight: Font.Black
                    font.letterSpacing: 0.5
                }
            }
            SettingsTintButton {
                objectName: "allowLocationButton"
                visible: locations.permissionAction === "allow"
                text: qsTr("Allow location")
                iconName: "location"
                fillOpacity: 0.3
                hoverBrightnessLift: 0.06
                onClicked: locations.requestAuthorization()
            }
            SettingsTintButton {
                objectName: "locationSettingsButton"
                visible: locations.permissionAction === "settings"
                text: qsTr("System Settings")
                fillOpacity: 0.26
                onClicked: locations.openLocationSettings()
            }
        }
    }

    Repeater {
        model: locations.isEnabled ? locations.places : []
        delegate: Item {
            id: placeRow
            required property var modelData
            objectName: "placeRow"
            Layout.fillWidth: true
            implicitHeight: placeContent.implicitHeight + 14

            HUDSurfaceBackground {
                anchors.fill: parent
                cornerRadius: 8
            }

            RowLayout {
                id: placeContent
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 7
                anchors.bottomMargin: 7
                spacing: 10
                KitIcon {
                    name: "mappin.circle.fill"
                    size: 12
                    color: Kit.accentColor(InterfaceAccent.Silver)
                }
                KitText {
                    Layout.fillWidth: true
                    text: placeRow.modelData.name
                    textFormat: Text.PlainText
                    color: "white"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                T.Button {
                    id: layoutMenuButton
                    objectName: "placeLayoutButton"
                    implicitWidth: layoutLabel.implicitWidth + 8
                    implicitHeight: 22
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    activeFocusOnTab: true
                    Accessible.role: Accessible.ButtonMenu
                    // Kept when a screen reader connects (Qt would give the template's role).
                    readonly property int accessibleRole: Accessible.ButtonMenu
                    Accessible.name: qsTr("Layout for %1").arg(placeRow.modelData.name)
                    onClicked: layoutMenu.open()
                    background: Rectangle {
                        radius: 5
                        color: layoutMenuButton.hovered || layoutMenuButton.visualFocus ? Qt.rgba(1, 1, 1, 0.06)
                                                                                         : "transparent"
                    }
                    contentItem: Text {
                        id: layoutLabel
                        objectName: "placeLayoutLabel"
                        text: placeRow.modelData.menuLabel
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, placeRow.modelData.hasLink ? 0.85 : 0.5)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        maximumLineCount: 1
                        font.family: "monospace"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                    SettingsMenuPopup {
                        id: layoutMenu
                        y: layoutMenuButton.height + 4
                        entries: placeRow.modelData.items
                        onChosen: index => locations.linkLayout(placeRow.modelData.id, layoutMenu.entries[index].layoutID)
                    }
                }
                HUDIconButton {
                    objectName: "removePlaceButton"
                    iconName: "trash"
                    size: 20
                    activeFocusOnTab: true
                    Accessible.name: qsTr("Remove %1").arg(placeRow.modelData.name)
                    onClicked: locations.removePlace(placeRow.modelData.id)
                }
            }
        }
    }

    RowLayout {
        objectName: "locationButtons"
        visible: locations.isEnabled
        spacing: 8
        SettingsTintButton {
            objectName: "savePlaceButton"
            text: qsTr("Save current location")
            iconName: "plus"
            fillOpacity: 0.26
            enabled: !locations.isCapturingLocation
            onClicked: namePrompt.open()
        }
        SettingsTintButton {
            objectName: "importPlacesButton"
            text: qsTr("Import Home & Work from Contacts")
            iconName: "person.text.rectangle"
            fillOpacity: 0.16
            hoverBrightnessLift: 0.04
            onClicked: locations.importContactPlaces()
        }
    }

    KitText {
        objectName: "importError"
        visible: locations.isEnabled && locations.lastImportError !== ""
        Layout.fillWidth: true
        text: locations.lastImportError
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Kit.accentColor(InterfaceAccent.Error)
        opacity: 0.9
        font.pixelSize: 11
        font.weight: Font.Medium
    }

    PlaceNamePrompt {
        id: namePrompt
        objectName: "placeNamePrompt"
        suggestedName: qsTr("Home")
        onSaved: name => {
            namePrompt.close()
            locations.saveCurrentPlace(name)
        }
        onCancelled: namePrompt.close()
    }
}
