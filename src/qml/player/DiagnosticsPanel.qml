pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// Live technical facts about the stream in a narrow box near the top corner: one row per fact,
// its label dim at the start and its value bold at the end.
Rectangle {
    id: panel

    required property DiagnosticsState diagnostics

    objectName: "diagnosticsPanel"
    implicitWidth: 280
    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Qt.rgba(0.06, 0.07, 0.1, 0.9)
    border.color: Qt.rgba(1, 1, 1, 0.1)

    // A tap anywhere on the panel is activity that brings the bars back.
    signal tapped()

    // Taps on the panel stay on it.
    MouseArea {
        anchors.fill: parent
    }

    ColumnLayout {
        id: column

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            MaterialIcon {
                name: "query_stats"
                size: 18
                color: Theme.primary
            }

            Label {
                objectName: "diagnosticsTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTr("Playback Diagnostics")
                color: Theme.primary
                font.bold: true
                font.pixelSize: 14
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }

            ToolButton {
                objectName: "diagnosticsCloseButton"
                implicitWidth: 32
                implicitHeight: 32
                focusPolicy: Qt.NoFocus
                contentItem: MaterialIcon { name: "close"; size: 18 }
                onClicked: panel.diagnostics.toggleDiagnosticsPanel()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        Repeater {
            // Made only while shown: a stream opening beneath the hidden panel need not wait
            // for its rows.
            model: panel.visible ? panel.diagnostics.rows : []

            delegate: RowLayout {
                id: row

                required property var modelData
                required property int index

                objectName: "diagnosticsRow_" + index
                Layout.fillWidth: true
                spacing: 8

                Label {
                    objectName: "rowLabel"
                    textFormat: Text.PlainText
                    text: row.modelData.label
                    color: Theme.dimmedText
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignLeft
                }

                Label {
                    objectName: "rowValue"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.modelData.value
                    color: "white"
                    font.pixelSize: 12
                    font.bold: true
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
    }

    // Above the panel's content, so that a press on a card or a button is heard as well; it
    // goes on to what lies beneath.
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            panel.tapped()
            mouse.accepted = false
        }
    }
}
