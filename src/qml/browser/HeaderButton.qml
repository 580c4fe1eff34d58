import QtQuick
import QtQuick.Controls.Material
import Tavrin

// A round icon button of the browser's header; its text is its tooltip and accessible name.
// Only keys give it the focus, and then it shows a ring: a click leaves the keys where they
// were, so a later Return never presses a button the user does not see as focused.
ToolButton {
    id: headerButton

    property string iconName
    property color tint: "white"
    // Off where the tooltip would cover what the button opened below it.
    property bool tooltipAllowed: true

    signal downRequested

    focusPolicy: Qt.TabFocus
    Accessible.name: text
    ToolTip.visible: (hovered || activeFocus) && tooltipAllowed
    ToolTip.text: text
    display: AbstractButton.IconOnly
    Keys.onReturnPressed: headerButton.clicked()
    Keys.onEnterPressed: headerButton.clicked()
    Keys.onSelectPressed: headerButton.clicked()
    Keys.onDownPressed: headerButton.downRequested()

    contentItem: MaterialIcon {
        name: headerButton.iconName
        color: headerButton.tint
    }

    background: Rectangle {
        objectName: "focusRing"
        radius: width / 2
        color: headerButton.activeFocus ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
        border.width: headerButton.activeFocus ? 2 : 0
        border.color: Theme.primary
    }
}
