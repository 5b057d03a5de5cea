import QtQuick
import QtQuick.Shapes

// A line icon of the shell's own drawing (24 × 24 units, scaled to `size`), coloured by `color`.
Item {
    id: glyph

    property string name
    property real size: 12
    property color color: "white"
    property real lineWidth: 2

    readonly property var paths: ({
            "waveform": "M3 12h1 M7 9v6 M10.5 5v14 M14 8v8 M17.5 10v4 M21 12h-1",
            "waveform-slash": "M3 12h1 M7 9v6 M10.5 5v14 M14 8v8 M17.5 10v4 M21 12h-1 M3 3l18 18",
            "waveform-path": "M2 12c2 0 2-6 4-6s2 12 4 12 2-16 4-16 2 14 4 14 2-4 4-4",
            "capture": "M10.5 12a1.5 1.5 0 1 0 3 0a1.5 1.5 0 1 0 -3 0 M8 8a5.5 5.5 0 0 0 0 8 M16 8a5.5 5.5 0 0 1 0 8 M5 5a9.5 9.5 0 0 0 0 14 M19 5a9.5 9.5 0 0 1 0 14",
            "feedback": "M4 4.5h16v11.5H11l-5 4v-4H4z M12 7.5v4.5 M12 14v0.5",
            "settings": "M9 12a3 3 0 1 0 6 0a3 3 0 1 0 -6 0 M12 2.5v3 M12 18.5v3 M2.5 12h3 M18.5 12h3 M5.3 5.3l2.1 2.1 M16.6 16.6l2.1 2.1 M5.3 18.7l2.1-2.1 M16.6 7.4l2.1-2.1",
            "preferences-system-symbolic": "M3 6h18 M3 12h18 M3 18h18 M8 3.5v5 M16 9.5v5 M10 15.5v5",
            "system-users-symbolic": "M6 8a3 3 0 1 0 6 0a3 3 0 1 0 -6 0 M3 20c0-4 2.7-6 6-6s6 2 6 6 M15 7.5a2.5 2.5 0 1 0 5 0a2.5 2.5 0 1 0 -5 0 M17.5 13c2.5 0 4 1.8 4 5",
            "arrow-down-circle": "M3 12a9 9 0 1 0 18 0a9 9 0 1 0 -18 0 M12 7v9 M8 12.5l4 4 4-4",
            "arrow-down-to-line": "M12 4v12 M7 11l5 5 5-5 M5 20h14",
            "xmark": "M6 6l12 12 M18 6L6 18",
            "plus": "M12 5v14 M5 12h14",
            "music-note": "M5 18a2.5 2.5 0 1 0 5 0a2.5 2.5 0 1 0 -5 0 M10 18V5.5l9-2.5v12.5 M14 15.5a2.5 2.5 0 1 0 5 0a2.5 2.5 0 1 0 -5 0",
            "sliders-vertical": "M6 3v18 M12 3v18 M18 3v18 M4 8h4 M10 15h4 M16 6h4",
            "speaker-wave": "M4 9h4l5-4v14l-5-4H4z M16 9a4 4 0 0 1 0 6 M18.5 6.5a7.5 7.5 0 0 1 0 11"
        })

    implicitWidth: size
    implicitHeight: size

    Shape {
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: glyph.size / 24
        // Drawn at twice the shown size with multisampling, so thin strokes stay smooth.
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true
        layer.textureSize: Qt.size(Math.ceil(glyph.size * 2), Math.ceil(glyph.size * 2))
        ShapePath {
            strokeColor: glyph.color
            strokeWidth: glyph.lineWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: glyph.paths[glyph.name] || "" }
        }
    }
}
