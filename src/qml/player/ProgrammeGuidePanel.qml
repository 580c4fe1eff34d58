pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The programme guide along the bottom of the page: a header, the estimate note when the
// service made the schedule up, and one card per programme, the one now playing first.
Rectangle {
    id: panel

    required property ProgrammeGuideState guide
    required property real pageWidth

    // Each card takes a share of the page, within bounds that keep two lines of title legible.
    readonly property real cardWidth: Math.max(120, Math.min(170, panel.pageWidth * 0.18))

    objectName: "programmeGuidePanel"
    implicitHeight: column.implicitHeight + 24
    radius: 14
    // Opaque: the channel's name and the transport controls lie beneath.
    color: "#10121A"
    border.color: Qt.rgba(1, 1, 1, 0.08)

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
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            MaterialIcon {
                name: "live_tv"
                size: 20
                color: Theme.primary
            }

            Label {
                objectName: "guideTitle"
                textFormat: Text.PlainText
                text: qsTr("Program Guide")
                color: Theme.primary
                font.bold: true
                font.pixelSize: 15
            }

            BusyIndicator {
                objectName: "guideSpinner"
                implicitWidth: 20
                implicitHeight: 20
                padding: 0
                visible: panel.guide.loading
                running: visible
                Material.accent: Theme.primary
            }

            Item { Layout.fillWidth: true }

            ToolButton {
                objectName: "guideCloseButton"
                focusPolicy: Qt.NoFocus
                contentItem: MaterialIcon { name: "close"; size: 20 }
                onClicked: panel.guide.closePanel()
            }
        }

        Label {
            objectName: "estimateNote"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: panel.guide.estimated
            text: qsTr("Estimated schedule — not provided by the stream source.")
            color: Theme.dimmedText
            font.italic: true
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        ListView {
            objectName: "guideCards"
            Layout.fillWidth: true
            implicitHeight: 100
            visible: panel.guide.showsCards
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: panel.guide.cards

            delegate: Rectangle {
                id: card

                required property var modelData
                required property int index

                objectName: "guideCard_" + index
                width: panel.cardWidth
                height: 100
                radius: 10
                color: modelData.nowPlaying ? Qt.rgba(0.39, 0.4, 0.95, 0.22) : Qt.rgba(1, 1, 1, 0.06)
                border.color: modelData.nowPlaying ? Theme.primary : Qt.rgba(1, 1, 1, 0.1)
                border.width: modelData.nowPlaying ? 1.5 : 1

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 4

                    Label {
                        objectName: "cardLabel"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: card.modelData.nowPlaying ? qsTr("Now Playing") : qsTr("Up Next")
                        color: card.modelData.nowPlaying ? Theme.primary : Theme.dimmedText
                        font.pixelSize: 11
                        font.bold: true
                        horizontalAlignment: Text.AlignLeft
                    }

                    Label {
                        objectName: "cardTitle"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        text: card.modelData.title
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignTop
                        horizontalAlignment: Text.AlignLeft
                    }

                    Label {
                        objectName: "cardTime"
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: card.modelData.time
                        color: Theme.dimmedText
                        font.pixelSize: 12
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
        }

        Label {
            objectName: "noProgramInfo"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: !panel.guide.showsCards
            text: qsTr("No program info available")
            color: Theme.dimmedText
            font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter
            topPadding: 8
            bottomPadding: 8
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
