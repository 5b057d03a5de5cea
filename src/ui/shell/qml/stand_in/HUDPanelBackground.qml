// Stand-in until the visual kit lands: the window's solid panel background for a theme.
import QtQuick

Rectangle {
    property var theme
    gradient: Gradient {
        GradientStop { position: 0; color: "#16191e" }
        GradientStop { position: 1; color: "#0c0e11" }
    }
}
