import QtQuick

// One half of the gesture band: vertical drags report their steps, a tap counts as activity, a
// double tap is reported on its own.
MouseArea {
    id: zone

    signal dragged(real delta, real zoneHeight)
    signal tapped()
    signal doubleTapped()

    property real lastY: 0
    property bool moved: false

    onPressed: mouse => {
        lastY = mouse.y
        moved = false
    }
    onPositionChanged: mouse => {
        const delta = mouse.y - lastY
        if (delta === 0)
            return
        moved = true
        lastY = mouse.y
        zone.dragged(delta, zone.height)
    }
    onReleased: {
        if (!moved)
            zone.tapped()
    }
    onDoubleClicked: zone.doubleTapped()
}
