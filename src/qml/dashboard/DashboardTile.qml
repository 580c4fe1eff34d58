pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tavrin

// One kind of content of the active playlist: its icon, title and count.
PlainButton {
    id: tile

    required property var modelData
    required property int index
    required property real scaleFactor
    readonly property color tint: modelData.color

    objectName: "tile_" + modelData.kind
    text: modelData.title
    Accessible.role: Accessible.Button
    Accessible.name: modelData.title
    Accessible.onPressAction: tile.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 18
        border.width: tile.visualFocus ? 3 : 1
        border.color: tile.visualFocus ? "white" : Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.3)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.16) }
            GradientStop { position: 1; color: Theme.surface }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 6 * tile.scaleFactor

        Item { Layout.fillHeight: true }

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: tile.modelData.icon
            size: 44 * tile.scaleFactor
            color: tile.tint
        }

        PlainLabel {
            Layout.fillWidth: true
            text: tile.modelData.title
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.pixelSize: 15 * tile.scaleFactor
            font.bold: true
            color: "white"
        }

        PlainLabel {
            objectName: "countLine"
            Layout.fillWidth: true
            text: tile.modelData.countLine
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.pixelSize: 10 * tile.scaleFactor
            color: Theme.dimmedText
        }

        Item { Layout.fillHeight: true }
    }
}
