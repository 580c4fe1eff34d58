pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The audio or subtitle picker rising from the bottom of the page: a grab handle, the icon and
// title, and one row per track, only as tall as its rows. A tap on a row chooses it; a tap
// outside or back closes the sheet without a choice. From a keyboard or remote the arrows walk
// the rows from the marked one and Enter chooses.
Drawer {
    id: sheet

    required property TrackState tracks

    objectName: "trackPickerSheet"
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(column.implicitHeight + 24, (parent ? parent.height : 0) * 0.9)
    modal: true
    // Opened by the top bar only: a drag up from the bottom edge belongs to the seek bar.
    dragMargin: 0

    onClosed: sheet.tracks.closeSheet()
    onOpened: {
        trackRows.currentIndex = Math.max(0, sheet.markedRow())
        trackRows.forceActiveFocus()
    }

    function markedRow() {
        const rows = sheet.tracks.sheetRows
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].selected)
                return i
        }
        return -1
    }

    Connections {
        target: sheet.tracks

        function onSheetChanged() {
            if (sheet.tracks.sheetOpen)
                sheet.open()
            else
                sheet.close()
        }
    }

    background: Rectangle {
        color: "#1A1D26"
        radius: 20

        // Only the top corners are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    ColumnLayout {
        id: column

        // A sheet lives in the window's overlay, outside the page's mirroring.
        LayoutMirroring.enabled: LocaleController.rightToLeft
        LayoutMirroring.childrenInherit: true
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.3)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            MaterialIcon {
                name: sheet.tracks.sheetIcon
                color: Theme.primary
            }

            Label {
                objectName: "trackSheetTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: sheet.tracks.sheetTitle
                font.pixelSize: 18
                font.bold: true
                color: "white"
                horizontalAlignment: Text.AlignLeft
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        ListView {
            id: trackRows

            objectName: "trackRows"
            focus: true
            keyNavigationEnabled: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: contentHeight
            interactive: contentHeight > height
            clip: true
            model: sheet.tracks.sheetRows

            Keys.onReturnPressed: sheet.tracks.chooseRow(trackRows.currentIndex)
            Keys.onEnterPressed: sheet.tracks.chooseRow(trackRows.currentIndex)
            Keys.onSpacePressed: sheet.tracks.chooseRow(trackRows.currentIndex)
            Keys.onSelectPressed: sheet.tracks.chooseRow(trackRows.currentIndex)

            delegate: ItemDelegate {
                id: row

                required property var modelData
                required property int index

                objectName: "trackRow_" + index
                width: ListView.view.width
                focusPolicy: Qt.NoFocus
                onClicked: sheet.tracks.chooseRow(row.index)

                background: Rectangle {
                    objectName: "keyRing"
                    color: "transparent"
                    radius: 10
                    border.width: 2
                    border.color: Theme.primary
                    visible: row.ListView.isCurrentItem && trackRows.activeFocus
                }

                contentItem: RowLayout {
                    spacing: 14

                    MaterialIcon {
                        name: row.modelData.icon.length > 0 ? row.modelData.icon
                                                            : "record_voice_over"
                        size: 22
                        color: row.modelData.selected ? Theme.primary
                               : row.modelData.iconColor !== undefined ? row.modelData.iconColor
                               : Qt.rgba(1, 1, 1, 0.7)
                    }

                    Label {
                        objectName: "trackLabel"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: row.modelData.label
                        color: row.modelData.selected ? Theme.primary : "white"
                        font.bold: row.modelData.selected
                        font.pixelSize: 15
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                    }

                    MaterialIcon {
                        objectName: "selectedMark"
                        visible: row.modelData.selected
                        name: "check_circle"
                        size: 22
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
