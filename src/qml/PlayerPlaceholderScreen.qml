import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrin

// Stands in for the player page until it exists: shows what the browser handed to the player.
Page {
    id: page

    objectName: "playerPlaceholder"

    required property string name
    required property string url
    required property var playlistId
    required property string contentType
    required property var channels
    required property int initialIndex
    property var logo

    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }

    focus: true
    Keys.onEscapePressed: close()
    Keys.onBackPressed: close()

    background: Rectangle { color: "black" }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 640)
        spacing: 8

        Label {
            objectName: "playerName"
            Layout.fillWidth: true
            text: page.name
            font.pixelSize: 22
            font.bold: true
            wrapMode: Text.WordWrap
            color: "white"
        }

        Label {
            objectName: "playerUrl"
            Layout.fillWidth: true
            text: page.url
            wrapMode: Text.WrapAnywhere
            color: Theme.dimmedText
        }

        Label {
            objectName: "playerPosition"
            Layout.fillWidth: true
            text: page.contentType + " · " + (page.initialIndex + 1) + " / " + page.channels.length
            color: Theme.dimmedText
        }
    }
}
