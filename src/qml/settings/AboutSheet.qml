import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The application's version and its makers.
ColumnLayout {
    id: sheet

    required property SettingsScreenState settings

    component InfoRow: RowLayout {
        required property string label
        required property string value

        Layout.fillWidth: true

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: parent.label
            font.pointSize: 13
            color: Theme.dimmedText
            horizontalAlignment: Text.AlignLeft
        }

        Label {
            textFormat: Text.PlainText
            text: parent.value
            font.pointSize: 13
            font.bold: true
            color: "white"
        }
    }

    objectName: "aboutSheet"
    spacing: 8

    InfoRow {
        objectName: "versionRow"
        label: qsTr("Version")
        value: sheet.settings.versionText.length > 0 ? sheet.settings.versionText : "…"
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Qt.rgba(1, 1, 1, 0.12)
    }

    InfoRow {
        label: qsTr("Developer")
        value: "Tavrin Team"
    }

    Item { implicitHeight: 12 }
}
