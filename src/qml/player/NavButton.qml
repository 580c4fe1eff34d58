import QtQuick
import QtQuick.Controls.Material
import Tavrin

// One round button of the player's navigation row.
RoundButton {
    id: control

    property string iconName
    property string tooltip
    property real diameter: 48

    width: diameter
    height: diameter
    padding: 0
    focusPolicy: Qt.NoFocus

    // Not once the row has faded (and with it been disabled) under a resting pointer.
    ToolTip.visible: enabled && hovered && tooltip.length > 0
    ToolTip.text: tooltip

    contentItem: MaterialIcon {
        name: control.iconName
        size: control.diameter / 2
    }

    background: Rectangle {
        radius: width / 2
        color: control.down ? Qt.rgba(1, 1, 1, 0.25) : Qt.rgba(0, 0, 0, 0.45)
        border.color: Qt.rgba(1, 1, 1, 0.35)
        border.width: 1
    }
}
