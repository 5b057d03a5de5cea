// SPDX-License-Identifier: GPL-3.0-or-later
// The guided setup: a fixed dark panel with a progress header, the current stage, a footer with
// "Back" and the finish button, and "SKIP" in its corner. It never closes itself: `finished`
// hands the window the place to open. It is a focus scope that takes the keyboard when shown, so
// Tab moves through its cards, buttons and SKIP.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

FocusScope {
    id: root
    objectName: "onboardingTour"

    property var store: null
    property bool minimalMotion: false
    readonly property OnboardingTourModel model: tourModel
    signal finished(string destination)

    implicitWidth: 660
    implicitHeight: 590
    width: 660
    height: 590
    focus: true

    OnboardingTourModel {
        id: tourModel
        objectName: "onboardingTourModel"
        store: root.store
        onFinished: (destination) => root.finished(destination)
    }

    HUDPanelBackground {
        anchors.fill: parent
        theme: Kit.flatTheme
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 18

        // The progress header: three numbered steps joined by hairlines.
        RowLayout {
            objectName: "progressHeader"
            Layout.fillWidth: true
            // Clear of the skip button in the corner, however long its label.
            Layout.rightMargin: Math.max(70, skipButton.width - 6)
            spacing: 8
            Repeater {
                model: tourModel.progressSteps
                delegate: RowLayout {
                    id: progressStep
                    required property var modelData
                    required property int index
                    Layout.fillWidth: index < 2
                    spacing: 8
                    RowLayout {
                        spacing: 6
                        Accessible.role: Accessible.StaticText
                        Accessible.name: progressStep.modelData.label
                        Rectangle {
                            width: 18
                            height: 18
                            radius: 9
                            color: progressStep.modelData.isReached ? Qt.rgba(0.47, 0.78, 0.70, 1) : Qt.rgba(1, 1, 1, 0.16)
                            Text {
                                anchors.centerIn: parent
                                text: progressStep.modelData.number
                                textFormat: Text.PlainText
                                color: progressStep.modelData.isReached ? Qt.rgba(0, 0, 0, 0.78) : Qt.rgba(1, 1, 1, 0.55)
                                font.family: "monospace"
                                font.pixelSize: 8
                                font.weight: Font.Black
                            }
                        }
                        Text {
                            text: progressStep.modelData.label
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, progressStep.modelData.isCurrent ? 0.9 : 0.38)
                            font.family: "monospace"
                            font.pixelSize: 9
                            font.weight: Font.Black
                            font.letterSpacing: 0.8
                        }
                    }
                    Rectangle {
                        visible: progressStep.index < 2
                        Layout.fillWidth: true
                        height: 1
                        color: Qt.rgba(1, 1, 1, 0.12)
                    }
                }
            }
        }

        // The stage area: a fresh view for every stage, faded in unless motion is calm.
        Loader {
            id: stageArea
            objectName: "stageArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Each stage is a file of its own, given the tour when it is made: Qt 6.4's Loader
            // cannot create a component declared in this file, which is bound to it.
            function showStage() {
                switch (tourModel.stage) {
                case OnboardingTourModel.Choose:
                    setSource("OnboardingChooseStage.qml", { tour: tourModel })
                    break
                case OnboardingTourModel.Connect:
                    setSource("OnboardingConnectStage.qml", { tour: tourModel, store: root.store })
                    break
                default:
                    setSource("OnboardingPersonalizeStage.qml", { tour: tourModel })
                }
            }
            Component.onCompleted: showStage()
            Connections {
                target: tourModel
                function onStageChanged() { stageArea.showStage() }
            }
            onLoaded: {
                if (root.minimalMotion)
                    return
                item.opacity = 0
                fadeIn.restart()
            }
            NumberAnimation {
                id: fadeIn
                target: stageArea.item
                property: "opacity"
                to: 1
                duration: 220
                easing.type: Easing.InOutQuad
            }
        }

        // The footer.
        RowLayout {
            Layout.fillWidth: true
            TourActionButton {
                objectName: "backButton"
                visible: tourModel.stage !== OnboardingTourModel.Choose
                text: qsTr("Back")
                iconName: "chevron.left"
                minHeight: 30
                expandsHorizontally: false
                onClicked: tourModel.back()
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 34
            }
            TourActionButton {
                objectName: "finishButton"
                visible: tourModel.stage === OnboardingTourModel.Personalize
                text: qsTr("Open my sound desk")
                iconName: "arrow.right"
                horizontalPadding: 16
                expandsHorizontally: false
                fillOpacity: 0.34
                onClicked: tourModel.finish()
            }
        }
    }

    GlassTintButton {
        id: skipButton
        objectName: "skipButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 14
        text: qsTr("SKIP")
        minHeight: 24
        horizontalPadding: 10
        activeFocusOnTab: true
        Accessible.name: qsTr("Skip guided setup")
        contentItem: Text {
            text: qsTr("SKIP")
            textFormat: Text.PlainText
            color: "white"
            font.family: "monospace"
            font.pixelSize: 9
            font.weight: Font.Black
            font.letterSpacing: 0.8
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: tourModel.skip()
    }

    Shortcut {
        sequence: "Escape"
        onActivated: tourModel.skip()
    }
    Shortcut {
        enabled: tourModel.stage === OnboardingTourModel.Personalize
        sequences: ["Return", "Enter"]
        onActivated: tourModel.finish()
    }
}
