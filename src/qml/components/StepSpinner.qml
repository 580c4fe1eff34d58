pragma ComponentBehavior: Bound

import QtQuick

// A spinner that turns in twelve steps a second. A smoothly turning one asks for a frame at
// every display refresh; where the window is composed in software those frames hold up the
// render thread and the processor a stream being opened beneath it needs.
Item {
    id: spinner

    property color color: "white"
    property bool running: true
    readonly property int spokes: 12
    property int head: 0

    implicitWidth: 48
    implicitHeight: 48

    Repeater {
        model: spinner.spokes

        Rectangle {
            id: spoke

            required property int index

            x: (spinner.width - spoke.width) / 2
            width: Math.max(2, Math.round(spinner.width * 0.09))
            height: Math.round(spinner.height * 0.28)
            radius: width / 2
            color: spinner.color
            antialiasing: true
            // The head is brightest; the spokes behind it fade like a trail.
            opacity: 1 - 0.85 * ((spinner.head - spoke.index + spinner.spokes) % spinner.spokes)
                     / spinner.spokes
            transform: Rotation {
                origin.x: spoke.width / 2
                origin.y: spinner.height / 2
                angle: spoke.index * 360 / spinner.spokes
            }
        }
    }

    Timer {
        interval: 1000 / spinner.spokes
        repeat: true
        running: spinner.running && spinner.visible
        onTriggered: spinner.head = (spinner.head + 1) % spinner.spokes
    }
}
