// SPDX-License-Identifier: GPL-3.0-or-later
// The tone desk: its title row with the chips and tools, the channel selector, the response curve
// behind the ten band faders, the AI Tune status line and the rack with trim and mute. Every control
// calls the route store through the desk's models.
pragma ComponentBehavior: Bound
import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Editor
import Zephra.Kit
import Zephra.Store

Item {
    id: desk

    required property RouteStore store
    required property string routeID
    property RouteMeterModel meter: null
    // The preset controls of the title row (SAVE, SAVED, import), or null to leave them out.
    property Component presetControlsComponent: null
    property color themeAccent: "white"
    property color beatAccent: "white"
    property bool minimalMotion: false
    readonly property alias model: rules
    readonly property alias bands: bandDesk
    readonly property int faderCount: bandDesk.faders.length

    // Gives the keyboard to the first band fader (the way in from the route list).
    function focusFirstFader() {
        const first = faders.itemAt(0)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    implicitHeight: column.implicitHeight + 30

    ToneDeskModel {
        id: rules
        store: desk.store
        routeID: desk.routeID
        editingChannel: bandDesk.editingChannel
    }
    BandDeskModel {
        id: bandDesk
        store: desk.store
        routeID: desk.routeID
    }

    HUDSurfaceBackground {
        anchors.fill: parent
        depth: HUDSurfaceDepth.Frame
        cornerRadius: 18
        accent: desk.themeAccent
        isActive: !rules.isBypassed
    }
    // Qt 6.4's qmllint has no type for a list of objects (QList<QObject*>), which the meter lines
    // below read and write; the view tests check them.
    MusicPulseBorder {
        objectName: "toneDeskPulseBorder"
        // The halo keeps to the rim: the card's text stays readable at the loudest beat.
        quietAreas: [Qt.rect(6, 6, width - 12, height - 12)]
        anchors.fill: parent
        visible: rules.isLive && !rules.isBypassed && desk.meter !== null
        meters: desk.meter ? [desk.meter] : [] // qmllint disable type
        accent: desk.beatAccent
        area: PulseArea.ToneDesk
        cornerRadius: 18
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 15
        spacing: 14

        // Title row: the card title, the status chips, then the tools.
        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            CardTitle {
                text: qsTr("TONE DESK")
                iconName: "slider.vertical.3"
            }
            Rectangle {
                objectName: "ceilingChip"
                visible: rules.isCeilingActive
                readonly property color tone: Kit.accentColor(InterfaceAccent.Ceiling)
                implicitWidth: ceilingRow.implicitWidth + 14
                implicitHeight: 20
                radius: height / 2
                color: Qt.alpha(tone, 0.14)
                HoverHandler {
                    id: ceilingHover
                }
                ToolTip.visible: ceilingHover.hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Output ceiling engaged — current EQ + trim settings would exceed unity gain, so the chain is attenuating to keep the signal at or below the unprocessed source.")
                Row {
                    id: ceilingRow
                    anchors.centerIn: parent
                    spacing: 5
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "shield.fill"
                        size: 10
                        color: Qt.alpha(Kit.accentColor(InterfaceAccent.Ceiling), 0.92)
                    }
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("CEILING")
                        textFormat: Text.PlainText
                        color: Qt.alpha(Kit.accentColor(InterfaceAccent.Ceiling), 0.92)
                        font.family: "monospace"
                        font.pixelSize: 9
                        font.weight: Font.Black
                        font.letterSpacing: 0.8
                    }
                }
            }
            Rectangle {
                objectName: "importedChip"
                visible: rules.hasImportedProfile
                implicitWidth: importedRow.implicitWidth + 14
                implicitHeight: 20
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.06)
                Row {
                    id: importedRow
                    anchors.centerIn: parent
                    spacing: 5
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "doc.plaintext"
                        size: 10
                        color: Qt.rgba(1, 1, 1, 0.85)
                    }
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("IMPORTED")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.family: "monospace"
                        font.pixelSize: 9
                        font.weight: Font.Black
                        font.letterSpacing: 0.8
                    }
                    KitText {
                        objectName: "importedName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: rules.importedProfileName
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 10
                        font.weight: Font.Medium
                    }
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 6
            }

            Row {
                spacing: 6

                DeskMenuButton {
                    id: aiButton
                    objectName: "aiTuneMenuButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "sparkles"
                    text: rules.aiChipLabel
                    accentDot: rules.aiActive ? Kit.accentColor(InterfaceAccent.Silver) : "transparent"
                    toolTip: qsTr("AI Tune — on-device analysis of the song, your headphone's correction profile, and your listening history sets every band; your own moves keep the full ±12 dB range on top, remembered as tweaks.")
                    menu: aiMenu

                    DeskMenu {
                        id: aiMenu
                        objectName: "aiTuneMenu"

                        DeskMenuItem {
                            text: qsTr("AI Tune mode")
                            isTitle: true
                        }
                        Instantiator {
                            model: 3
                            delegate: DeskMenuItem {
                                required property int index
                                text: rules.aiModeItems[index].label
                                isCurrent: rules.aiModeItems[index].checked
                                onTriggered: rules.setAITuneScope(rules.aiModeItems[index].value)
                            }
                            onObjectAdded: (index, object) => aiMenu.insertItem(index + 1, object)
                            onObjectRemoved: (index, object) => aiMenu.removeItem(object)
                        }
                        DeskMenuSeparator {}
                        DeskMenu {
                            id: genreMenu
                            objectName: "aiGenreMenu"
                            title: rules.aiGenreMenuLabel

                            Instantiator {
                                model: 11
                                delegate: DeskMenuItem {
                                    required property int index
                                    text: rules.aiGenreItems[index].label
                                    isCurrent: rules.aiGenreItems[index].checked
                                    onTriggered: rules.setAIGenrePreference(rules.aiGenreItems[index].value)
                                }
                                onObjectAdded: (index, object) => {
                                    if (index === 2) genreMenu.addItem(genreSeparator.createObject(null))
                                    genreMenu.addItem(object)
                                }
                                onObjectRemoved: (index, object) => genreMenu.removeItem(object)
                            }
                        }
                    }
                }
                Rectangle {
                    id: songMemoryBadge
                    objectName: "songMemoryBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: rules.showsSongMemoryBadge
                    implicitWidth: badgeRow.implicitWidth + 14
                    implicitHeight: 22
                    radius: height / 2
                    color: Qt.alpha(rules.songMemoryColor, 0.15)
                    border.width: 0.5
                    border.color: Qt.alpha(rules.songMemoryColor, 0.38)
                    HoverHandler {
                        id: badgeHover
                    }
                    ToolTip.visible: badgeHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: rules.songMemoryTooltip
                    Row {
                        id: badgeRow
                        anchors.centerIn: parent
                        spacing: 4
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: Qt.alpha(rules.songMemoryColor, 0.95)
                        }
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: rules.songMemoryIcon
                            size: 9
                            color: Qt.rgba(1, 1, 1, 0.92)
                            SequentialAnimation on opacity {
                                running: rules.songMemoryPulses && songMemoryBadge.visible
                                loops: Animation.Infinite
                                alwaysRunToEnd: true
                                NumberAnimation { to: 0.35; duration: 700; easing.type: Easing.InOutSine }
                                NumberAnimation { to: 1; duration: 700; easing.type: Easing.InOutSine }
                            }
                        }
                        KitText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: rules.songMemoryText
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.92)
                            font.family: "monospace"
                            font.pixelSize: 9
                            font.weight: Font.Black
                            font.letterSpacing: 0.6
                        }
                    }
                }
                DeskMenuButton {
                    objectName: "themeMenuButton"
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "paintpalette.fill"
                    text: qsTr("THEMES")
                    accentDot: Kit.matchingTheme(rules.selectedTheme).accent
                    toolTip: rules.themeTooltip
                    Accessible.name: qsTr("Themes")
                    Accessible.description: rules.selectedThemeName
                    menu: themeMenu

                    DeskMenu {
                        id: themeMenu
                        objectName: "themeMenu"
                        Instantiator {
                            model: 10
                            delegate: DeskMenuItem {
                                required property int index
                                text: rules.themeItems[index].label
                                isCurrent: rules.themeItems[index].checked
                                onTriggered: rules.pickTheme(rules.themeItems[index].value)
                            }
                            onObjectAdded: (index, object) => themeMenu.insertItem(index, object)
                            onObjectRemoved: (index, object) => themeMenu.removeItem(object)
                        }
                    }
                }
                Loader {
                    id: presetControls
                    objectName: "presetControlsSlot"
                    anchors.verticalCenter: parent.verticalCenter
                    active: desk.presetControlsComponent !== null
                    visible: active
                    sourceComponent: desk.presetControlsComponent
                    Binding {
                        target: presetControls.item
                        property: "store"
                        value: desk.store
                        when: presetControls.item !== null
                    }
                    Binding {
                        target: presetControls.item
                        property: "routeID"
                        value: desk.routeID
                        when: presetControls.item !== null
                    }
                }
                HUDBypassToggle {
                    objectName: "eqBypassToggle"
                    anchors.verticalCenter: parent.verticalCenter
                    label: qsTr("Bypass")
                    isOn: rules.isBypassed
                    onToggled: rules.toggleBypass()
                }
                HUDIconButton {
                    objectName: "resetButton"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 22
                    iconName: "arrow.counterclockwise"
                    Accessible.name: qsTr("Reset all bands to 0 dB")
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: qsTr("Reset all bands to 0 dB")
                    onClicked: rules.reset()
                }
            }
        }

        // The channel selector: ALL or one output channel's deltas.
        RowLayout {
            objectName: "channelSelector"
            visible: bandDesk.showsChannelSelector
            Layout.fillWidth: true
            spacing: 5

            KitText {
                text: qsTr("CHANNELS")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.4)
                font.family: "monospace"
                font.pixelSize: 9
                font.weight: Font.Black
                font.letterSpacing: 1
            }
            ChannelChip {
                objectName: "channelChip_all"
                label: qsTr("ALL")
                isOn: bandDesk.editingChannel < 0
                onClicked: bandDesk.editMaster()
            }
            Repeater {
                model: bandDesk.channelChips
                delegate: ChannelChip {
                    required property var modelData
                    required property int index
                    objectName: "channelChip_" + index
                    label: modelData.label
                    isOn: modelData.isOn
                    hasDelta: modelData.hasDelta
                    onClicked: bandDesk.toggleChannel(index)
                }
            }
            Button {
                id: matchMasterButton
                objectName: "matchMaster"
                visible: bandDesk.editingChannel >= 0
                flat: true
                text: qsTr("Match master")
                font.pixelSize: 9
                font.weight: Font.DemiBold
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Clear this channel's deltas — it wears the master curve again")
                onClicked: bandDesk.matchMaster()
                contentItem: Text {
                    text: matchMasterButton.text
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, matchMasterButton.hovered ? 0.85 : 0.6)
                    font: matchMasterButton.font
                }
                background: Item {}
            }
            Item {
                Layout.fillWidth: true
            }
            KitText {
                visible: bandDesk.editingChannel >= 0
                text: qsTr("editing one channel — AI and presets drive ALL")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.45)
                font.family: "monospace"
                font.pixelSize: 9
                font.weight: Font.Medium
            }
        }

        // The deck: the response curve behind the faders.
        Item {
            id: deck
            objectName: "eqDeck"
            Layout.fillWidth: true
            Layout.preferredHeight: 246
            opacity: rules.isBypassed ? 0.42 : 1
            Behavior on opacity {
                enabled: !desk.minimalMotion
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }

            Rectangle {
                anchors.fill: parent
                radius: 15
                color: Qt.rgba(1, 1, 1, 0.022)
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.055)
            }
            Rectangle {
                anchors.fill: parent
                radius: 15
                color: "transparent"
                border.width: 0.5
                border.color: Qt.alpha(desk.themeAccent, rules.isBypassed ? 0.08 : 0.24)
            }
            EQCurveView {
                objectName: "eqCurve"
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                customCoefficients: rules.customCoefficients
                correctionCoefficients: rules.correctionCoefficients
                sampleRate: rules.sampleRate
            }
            Row {
                id: faderRow
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                anchors.topMargin: 6
                anchors.bottomMargin: 6
                spacing: 8

                Repeater {
                    id: faders
                    objectName: "faders"
                    // A count, so that new gains rebind the faders rather than rebuild them mid-drag.
                    model: desk.faderCount
                    delegate: BandFader {
                        required property int index
                        readonly property var band: bandDesk.faders[index] ?? ({})
                        objectName: "bandFader_" + index
                        width: (faderRow.width - faderRow.spacing * 9) / 10
                        height: faderRow.height
                        gainDb: band.gainDb ?? 0
                        frequencyHz: band.frequencyHz ?? 1000
                        q: band.q ?? 1.4
                        isDisabled: band.isDisabled ?? false
                        aiRecommendationDb: band.aiRecommendationDb
                        isAILocked: band.isAILocked ?? false
                        aiActive: band.aiActive ?? false
                        wholeDecibelSteps: band.wholeDecibelSteps ?? true
                        hasLockAction: band.hasLockAction ?? false
                        minimalMotion: desk.minimalMotion
                        onLiveChange: gain => bandDesk.liveChange(band.bandID, gain)
                        onCommit: gain => bandDesk.commit(band.bandID, gain)
                        onToggleLock: bandDesk.toggleLock(band.bandID)
                    }
                }
            }
        }

        // The AI Tune status line, while AI Tune has something to say.
        RowLayout {
            objectName: "aiStatusRow"
            visible: rules.aiActive && rules.aiStatusLine.length > 0
            Layout.fillWidth: true
            spacing: 6

            HoverHandler {
                id: statusHover
            }
            ToolTip.visible: statusHover.hovered && rules.aiRationaleSummary.length > 0
            ToolTip.delay: 600
            ToolTip.text: rules.aiRationaleSummary

            KitIcon {
                name: "sparkles"
                size: 10
                color: Qt.rgba(0.80, 0.83, 0.88, 0.85)
            }
            KitText {
                Layout.fillWidth: true
                text: rules.aiStatusLine
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.55)
                font.family: "monospace"
                font.pixelSize: 10
                font.weight: Font.Medium
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        // The rack: output trim and mute.
        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                Layout.preferredHeight: 34
                Layout.preferredWidth: trimRow.implicitWidth + 22
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.028)

                RowLayout {
                    id: trimRow
                    anchors.centerIn: parent
                    spacing: 8

                    KitText {
                        text: qsTr("TRIM")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.family: "monospace"
                        font.pixelSize: 9
                        font.weight: Font.Black
                        font.letterSpacing: 0.8
                    }
                    TrimSlider {
                        id: trim
                        objectName: "trimSlider"
                        Layout.preferredWidth: 160
                        Layout.preferredHeight: 20
                        value: rules.outputTrimDb
                        from: -12
                        to: 12
                        minimalMotion: desk.minimalMotion
                        onLiveChange: value => rules.previewTrim(value)
                        onCommit: value => rules.commitTrim(value)
                    }
                    KitText {
                        objectName: "trimReadout"
                        Layout.preferredWidth: 56
                        horizontalAlignment: Text.AlignRight
                        text: trim.model.readout
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: "monospace"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                }
            }
            Item {
                Layout.fillWidth: true
            }
            HUDIconButton {
                objectName: "muteButton"
                size: 26
                isActive: rules.isMuted
                iconName: rules.muteIcon
                Accessible.name: rules.muteTooltip
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: rules.muteTooltip
                onClicked: rules.toggleMute()
            }
        }
    }

    Component {
        id: genreSeparator
        DeskMenuSeparator {}
    }
}
