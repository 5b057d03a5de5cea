// The about window: "About Zephra", never smaller than 620 × 520, always dark.
import QtQuick
import QtQuick.Window
import Zephra.Settings

Window {
    title: qsTr("About Zephra")
    width: 700
    height: 640
    minimumWidth: 620
    minimumHeight: 520
    color: "#1c1d21"

    AboutView {
        anchors.fill: parent
    }
}
