import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// One square card of the settings grid: its symbol over its title, tinted with its accent.
ItemDelegate {
    id: card

    required property string symbol
    required property string title
    required property color accent

    padding: 8
    background: Rectangle {
        radius: 16
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? "white" : Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.3)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.14) }
            GradientStop { position: 1; color: Theme.surface }
        }
    }

    contentItem: ColumnLayout {
        spacing: 6

        Item { Layout.fillHeight: true }

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: card.symbol
            size: 24
            color: card.accent
        }

        // Three lines: the longest titles ("إعدادات الترجمة (Subtitles)") need them on a
        // narrow card.
        Label {
            objectName: "cardTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: card.title
            color: "white"
            font.pointSize: 10
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            // A German compound wider than the card breaks inside the word.
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }

        Item { Layout.fillHeight: true }
    }

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
