pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tavrin

// One row of the channel drawer, exactly 48 high so that a row's place follows from its index:
// the logo (or a dim TV tile), the name (accent and bold while playing), an equaliser on the
// playing row and the favourite star. The keyboard highlight is a frame.
Item {
    id: row

    required property string name
    required property string logo
    required property bool favorite
    required property bool playing
    required property bool highlighted

    signal tapped()
    signal starTapped()

    objectName: "drawerRow"
    // The drawer scrolls to a row by its index times this height.
    height: 48
    Accessible.name: row.name

    MouseArea {
        anchors.fill: parent
        onClicked: row.tapped()
    }

    Rectangle {
        objectName: "drawerRowFrame"
        anchors.fill: parent
        anchors.margins: 2
        radius: 6
        color: row.playing ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14)
                           : "transparent"
        border.width: 2
        border.color: row.highlighted ? Theme.primary : "transparent"
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 4
        spacing: 10

        ArtworkImage {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            address: row.logo
            cornerRadius: 4

            Rectangle {
                objectName: "miniThumb"
                anchors.fill: parent
                radius: 4
                color: Qt.rgba(1, 1, 1, 0.08)

                MaterialIcon {
                    anchors.centerIn: parent
                    name: "tv"
                    size: 18
                    color: Theme.dimmedText
                }
            }
        }

        Text {
            objectName: "drawerRowName"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.name
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            font.bold: row.playing
            color: row.playing ? Theme.primary : "white"
            // A Latin name in a right-to-left list still starts at the reading edge.
            horizontalAlignment: Text.AlignLeft
        }

        MaterialIcon {
            objectName: "playingMark"
            visible: row.playing
            name: "equalizer"
            size: 20
            color: Theme.primary
        }

        // A plain icon rather than a button: a list of many rows creates one per row in view.
        MaterialIcon {
            objectName: "drawerStar"
            Layout.preferredWidth: 40
            Layout.fillHeight: true
            name: row.favorite ? "star" : "star_border"
            size: 22
            color: row.favorite ? "#FFC107" : Theme.dimmedText

            MouseArea {
                anchors.fill: parent
                onClicked: row.starTapped()
            }
        }
    }
}
