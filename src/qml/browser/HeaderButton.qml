import QtQuick
import QtQuick.Controls
import Tavrin

// A round icon button of the browser's header; its text is its tooltip and accessible name.
ToolButton {
    id: headerButton

    property string iconName
    property color tint: "white"
    // Off where the tooltip would cover what the button opened below it.
    property bool tooltipAllowed: true

    signal downRequested

    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    ToolTip.visible: (hovered || visualFocus) && tooltipAllowed
    ToolTip.text: text
    display: AbstractButton.IconOnly
    Keys.onReturnPressed: headerButton.clicked()
    Keys.onEnterPressed: headerButton.clicked()
    Keys.onDownPressed: headerButton.downRequested()

    contentItem: MaterialIcon {
        name: headerButton.iconName
        color: headerButton.tint
    }

    background: Rectangle {
        radius: width / 2
        color: headerButton.visualFocus || headerButton.activeFocus ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
    }
}
