import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The frame every settings sheet rises in: a grab handle, the title, a divider and the
// content, which scrolls when taller than the room left. A tap outside or a drag down closes
// it.
Drawer {
    id: sheet

    property string title
    property Component content

    objectName: "sheetFrame"
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(column.implicitHeight + 24, (parent ? parent.height : 0) * 0.9)
    modal: true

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

        // A sheet lives in the window's overlay, outside the pages' mirroring.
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

        Label {
            objectName: "sheetTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: sheet.title
            font.pointSize: 17
            font.bold: true
            color: "white"
            horizontalAlignment: Text.AlignLeft
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: loader.implicitHeight
            contentWidth: availableWidth

            Loader {
                id: loader

                objectName: "sheetContent"
                width: parent.width
                sourceComponent: sheet.content
            }
        }
    }
}
