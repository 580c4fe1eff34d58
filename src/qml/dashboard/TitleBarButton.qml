pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Tavrin

// An icon button of the title bar, ringed while it has keyboard focus.
ToolButton {
    id: button

    property string glyph

    contentItem: MaterialIcon {
        name: button.glyph
        size: 24
    }
    background: Rectangle {
        implicitWidth: 44
        implicitHeight: 44
        radius: width / 2
        color: button.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: "white"
    }
    ToolTip.visible: hovered || visualFocus
    ToolTip.text: text
    display: AbstractButton.IconOnly
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
