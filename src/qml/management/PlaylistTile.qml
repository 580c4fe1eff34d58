import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// One playlist: its kind's badge, its name and kind, and a delete button.
Rectangle {
    id: tile

    required property var playlistId
    required property string name
    required property bool isM3u
    required property bool isActive

    signal deleteRequested(var playlistId)

    implicitHeight: row.implicitHeight + 20
    radius: 12
    color: Theme.surface

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        Rectangle {
            objectName: "badge"
            implicitWidth: 36
            implicitHeight: 36
            radius: 18
            color: tile.isActive ? Qt.rgba(0.39, 0.4, 0.95, 0.2) : Qt.rgba(1, 1, 1, 0.08)

            MaterialIcon {
                objectName: "badgeIcon"
                anchors.centerIn: parent
                name: tile.isM3u ? "list" : "router"
                size: 20
                color: tile.isActive ? Theme.primary : Qt.rgba(1, 1, 1, 0.6)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: tile.name
                font.bold: true
                color: "white"
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }

            Label {
                objectName: "kindText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: tile.isM3u ? "External M3U URL" : "Xtream Codes Server"
                font.pointSize: 9
                color: Theme.dimmedText
                horizontalAlignment: Text.AlignLeft
            }
        }

        ToolButton {
            objectName: "deleteButton"
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Delete Playlist")
            Accessible.name: qsTr("Delete Playlist")
            onClicked: tile.deleteRequested(tile.playlistId)
            contentItem: MaterialIcon {
                name: "delete_outline"
                size: 20
                color: "#F44336"
            }
        }
    }
}
