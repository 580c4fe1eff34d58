import QtQuick
import QtQuick.Controls.Material
import Tavrin

// Covers the page while a stream opens or reconnects, and takes the pointer meanwhile; an open
// channel drawer beneath it keeps the pointer, as it keeps the keys, so a zap does not lock
// the drawer's search, rows and close button until the next channel plays.
Rectangle {
    id: overlay

    required property PlayerScreenState player

    objectName: "loadingOverlay"
    visible: overlay.player.session.isLoading || overlay.player.session.isReconnecting
    color: Qt.rgba(0, 0, 0, 0.87)

    MouseArea {
        anchors.fill: parent
        enabled: !overlay.player.drawer.open
        onPressed: overlay.player.handleUserActivity()
    }

    Column {
        anchors.centerIn: parent
        spacing: 16

        StepSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            running: overlay.visible
            color: Theme.primary
        }

        Label {
            objectName: "loadingText"
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            text: overlay.player.session.loadingText
            color: "white"
            font.pixelSize: 16
        }
    }
}
