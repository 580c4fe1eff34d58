pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tavrin

// The service's current announcement: icon and colour by its kind, title, text and a close
// button.
Rectangle {
    id: banner

    property string kind
    property string title
    property string content
    property real scaleFactor: 1
    readonly property color tint: kind === "update" ? "#2ECC71" : kind === "alert" ? "#FF9F43" : Theme.primary
    readonly property alias closeButton: closeButton

    signal closeRequested()
    // Up on the close button: the page decides where the focus goes.
    signal upRequested()

    objectName: "banner"
    implicitHeight: bannerRow.implicitHeight + 24 * scaleFactor
    radius: 12
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.4)

    RowLayout {
        id: bannerRow

        anchors.fill: parent
        anchors.margins: 12 * banner.scaleFactor
        spacing: 12 * banner.scaleFactor

        MaterialIcon {
            Layout.alignment: Qt.AlignTop
            name: banner.kind === "update" ? "system_update" : banner.kind === "alert" ? "warning" : "campaign"
            size: 28 * banner.scaleFactor
            color: banner.tint
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            PlainLabel {
                objectName: "bannerTitle"
                Layout.fillWidth: true
                text: banner.title
                horizontalAlignment: Text.AlignLeft
                font.bold: true
                font.pixelSize: 14 * banner.scaleFactor
                color: banner.tint
                wrapMode: Text.WordWrap
            }

            PlainLabel {
                objectName: "bannerContent"
                Layout.fillWidth: true
                text: banner.content
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 12 * banner.scaleFactor
                color: "white"
                wrapMode: Text.WordWrap
            }
        }

        PlainButton {
            id: closeButton

            objectName: "bannerCloseButton"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
            implicitHeight: 40
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Close")
            Accessible.onPressAction: closeButton.clicked()
            Keys.onUpPressed: banner.upRequested()
            onClicked: banner.closeRequested()

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: closeButton.visualFocus ? 2 : 0
                border.color: "white"
            }

            MaterialIcon {
                anchors.centerIn: parent
                name: "close"
                size: 20
                color: Theme.dimmedText
            }
        }
    }
}
