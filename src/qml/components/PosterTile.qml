import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// A poster tile of the movie and series grids: cover (or the film placeholder), a shade that
// keeps the name legible, and either the favourite star (movies), a label (series) or a
// progress bar (continue watching). The menu key toggles the star from the keyboard.
AbstractButton {
    id: tile

    property string name
    property string logo
    property bool showStar
    property bool favorite
    property string badge
    property real progress: -1
    readonly property int cornerRadius: 10

    signal starClicked

    Accessible.name: name
    Keys.onReturnPressed: tile.clicked()
    Keys.onEnterPressed: tile.clicked()
    Keys.onSelectPressed: tile.clicked()
    Keys.onMenuPressed: if (tile.showStar) tile.starClicked()

    background: Rectangle {
        radius: tile.cornerRadius
        color: Qt.rgba(1, 1, 1, 0.04)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    contentItem: Item {
        clip: true

        ArtworkImage {
            objectName: "tileCover"
            anchors.fill: parent
            address: tile.logo
            cornerRadius: tile.cornerRadius

            Rectangle {
                anchors.fill: parent
                radius: tile.cornerRadius
                color: Qt.rgba(1, 1, 1, 0.06)

                MaterialIcon {
                    anchors.centerIn: parent
                    name: "movie"
                    size: 32
                    color: Theme.dimmedText
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: tile.cornerRadius
            gradient: Gradient {
                GradientStop { position: tile.progress >= 0 ? 0.6 : 0.65; color: "transparent" }
                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.95) }
            }
        }

        Rectangle {
            objectName: "progressTrack"
            visible: tile.progress >= 0
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            height: 3
            color: Qt.rgba(1, 1, 1, 0.25)

            Rectangle {
                objectName: "progressBar"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: parent.width * Math.max(0, tile.progress)
                color: Theme.primary
            }
        }

        Label {
            textFormat: Text.PlainText
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 4
            text: tile.name
            font.bold: true
            font.pixelSize: 11
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Rectangle {
            visible: tile.badge.length > 0
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 4
            radius: 4
            color: Theme.primary
            width: badgeLabel.implicitWidth + 8
            height: badgeLabel.implicitHeight + 4

            Label {
                id: badgeLabel

                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: tile.badge
                font.pixelSize: 9
                font.bold: true
                color: "white"
            }
        }

        RoundButton {
            objectName: "tileStar"
            visible: tile.showStar
            focusPolicy: Qt.NoFocus
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 2
            width: 30
            height: 30
            padding: 0
            onClicked: tile.starClicked()

            background: Rectangle {
                radius: width / 2
                color: Qt.rgba(0, 0, 0, 0.55)
            }

            contentItem: MaterialIcon {
                name: tile.favorite ? "star" : "star_border"
                size: 18
                color: tile.favorite ? "#FFC107" : Qt.rgba(1, 1, 1, 0.85)
            }
        }

        // Over the cover, which would hide a ring drawn by the background.
        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            visible: tile.activeFocus
            radius: tile.cornerRadius
            color: "transparent"
            border.width: 2
            border.color: Theme.primary
        }
    }
}
