import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// An action in a sheet: a box tinted with its accent, holding its symbol and label.
ItemDelegate {
    id: row

    required property color accent
    required property string symbol
    required property string label

    padding: 12
    background: Rectangle {
        radius: 10
        color: Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.1)
        border.color: Qt.rgba(row.accent.r, row.accent.g, row.accent.b, row.visualFocus ? 1 : 0.3)
    }

    contentItem: RowLayout {
        spacing: 8

        Item { Layout.fillWidth: true }

        MaterialIcon {
            name: row.symbol
            size: 16
            color: row.accent
        }

        Label {
            textFormat: Text.PlainText
            text: row.label
            font.pointSize: 12
            font.weight: Font.DemiBold
            color: row.accent
            elide: Text.ElideRight
            Layout.maximumWidth: row.availableWidth - 24
        }

        Item { Layout.fillWidth: true }
    }
}
