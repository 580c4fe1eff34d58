pragma ComponentBehavior: Bound

import QtQuick
import Tavrin

// An icon button of the title bar, ringed while it has keyboard focus; its name shows as a
// hint while it is pointed at or focused.
PlainButton {
    id: button

    property string glyph
    // The hint is a control of Qt Quick Controls: a pointer resting on the button as the window
    // opens must not make the first frame wait for their modules. It lives in the window's
    // overlay, so it goes when the button does (a page opened over the dashboard hides it under
    // a pointer that still rests there).
    readonly property bool hintShown: (hovered || visualFocus) && button.visible
                                      && TavrinApp.firstScreenShown

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()

    onHintShownChanged: {
        if (button.hintShown || hint.popup)
            hint.get().visible = button.hintShown
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: "white"
    }

    MaterialIcon {
        anchors.centerIn: parent
        name: button.glyph
        size: 24
    }

    PopupOnDemand {
        id: hint

        parentItem: button
        source: Qt.resolvedUrl("TitleBarHint.qml")
    }

    Binding {
        target: hint.popup
        property: "text"
        value: button.text
    }
}
