import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// A switch with a semi-bold title and a small dimmed explanation beneath. `toggled` carries
// the position the user asked for; the switch follows `isOn`, not the touch.
ItemDelegate {
    id: row

    required property string title
    property string explanation
    property bool isOn

    signal toggledTo(bool value)

    onClicked: row.toggledTo(!row.isOn)

    contentItem: RowLayout {
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.title
                font.weight: Font.DemiBold
                color: "white"
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: row.explanation.length > 0
                text: row.explanation
                font.pointSize: 9
                color: Theme.dimmedText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
        }

        Switch {
            objectName: "switch"
            checked: row.isOn
            Material.accent: Theme.primary
            // The row decides; the switch only shows the value.
            onToggled: {
                checked = Qt.binding(() => row.isOn)
                row.toggledTo(!row.isOn)
            }
        }
    }
}
