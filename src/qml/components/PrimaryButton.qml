import QtQuick
import QtQuick.Controls.Material
import Tavrin

// A full-width action in the primary colour; while busy it shows a spinner and ignores input.
Button {
    id: control

    property bool busy: false

    implicitHeight: 48

    // Remote controls and keyboards confirm with Enter as well as Space.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSelectPressed: clicked()
    highlighted: true

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Label {
            id: label

            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: !control.busy
            text: control.text
            color: "black"
            font.bold: true
        }

        BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            visible: control.busy
            running: control.busy
            Material.accent: "white"
        }
    }

    background: Rectangle {
        radius: 10
        color: control.visualFocus ? Qt.lighter(Theme.primary, 1.2) : Theme.primary
    }
}
