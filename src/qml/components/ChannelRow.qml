import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// One compact row of a channel list: logo (or the play placeholder), name, category and the
// favourite star. Enter activates the row (a click may do something else, such as a preview);
// the arrow towards the star moves onto it.
ItemDelegate {
    id: row

    property string name
    property string logo
    property string subtitle
    property bool favorite
    property bool selected

    signal starClicked
    signal activated

    implicitHeight: 52
    leftPadding: 12
    rightPadding: 4
    Accessible.name: name

    Keys.onReturnPressed: row.activated()
    Keys.onEnterPressed: row.activated()
    Keys.onSelectPressed: row.activated()
    Keys.onRightPressed: event => {
        if (row.mirrored) { event.accepted = false; return }
        star.forceActiveFocus()
    }
    Keys.onLeftPressed: event => {
        if (!row.mirrored) { event.accepted = false; return }
        star.forceActiveFocus()
    }

    background: Rectangle {
        color: row.visualFocus || row.activeFocus ? Qt.rgba(1, 1, 1, 0.10)
             : row.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
             : row.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
        border.color: row.activeFocus ? Theme.primary : "transparent"
        radius: 8
    }

    contentItem: RowLayout {
        spacing: 12

        // The 34 × 34 logo sits where its 40 × 40 placeholder would; the slot never resizes,
        // so a loaded logo is not requested again at another size.
        ArtworkImage {
            objectName: "rowLogo"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            address: row.logo
            pictureSize: 34
            cornerRadius: 6

            Rectangle {
                anchors.fill: parent
                radius: 6
                color: Qt.rgba(1, 1, 1, 0.08)

                MaterialIcon {
                    anchors.centerIn: parent
                    name: "play_circle_outline"
                    size: 22
                    color: Theme.dimmedText
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.name
                // At the row's start in either direction, whatever the letters of the text.
                horizontalAlignment: Text.AlignLeft
                font.bold: true
                font.pixelSize: 14
                elide: Text.ElideRight
                color: "white"
            }

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.subtitle
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 11
                elide: Text.ElideRight
                color: Theme.dimmedText
            }
        }

        ToolButton {
            id: star

            objectName: "starButton"
            focusPolicy: Qt.StrongFocus
            Accessible.name: row.name
            onClicked: row.starClicked()
            Keys.onReturnPressed: star.clicked()
            Keys.onEnterPressed: star.clicked()
            Keys.onSelectPressed: star.clicked()
            Keys.onLeftPressed: event => {
                if (row.mirrored) { event.accepted = false; return }
                row.forceActiveFocus()
            }
            Keys.onRightPressed: event => {
                if (!row.mirrored) { event.accepted = false; return }
                row.forceActiveFocus()
            }

            contentItem: MaterialIcon {
                name: row.favorite ? "star" : "star_border"
                size: 22
                color: row.favorite ? "#FFC107" : (star.activeFocus ? "white" : Theme.dimmedText)
            }

            background: Rectangle {
                radius: width / 2
                color: star.activeFocus ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
            }
        }
    }
}
