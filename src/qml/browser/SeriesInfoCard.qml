pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The series' card above its episodes: cover, name and facts; Enter or a click on its top row
// shows or hides the plot and the cast (a click in the open text leaves it open, for reading).
Control {
    id: infoCard

    required property SeriesEpisodes series
    readonly property var info: series.seriesInfo

    objectName: "seriesInfoCard"
    visible: info.visible === true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: infoCard.series.toggleSeriesInfo()
    Keys.onEnterPressed: infoCard.series.toggleSeriesInfo()
    Keys.onSelectPressed: infoCard.series.toggleSeriesInfo()

    background: Rectangle {
        radius: 12
        color: Theme.surface
        border.color: infoCard.activeFocus ? Theme.primary : Qt.rgba(1, 1, 1, 0.12)
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            objectName: "seriesInfoTopRow"
            Layout.margins: 10
            spacing: 10

            TapHandler {
                onTapped: infoCard.series.toggleSeriesInfo()
            }

            ArtworkImage {
                visible: (infoCard.info.logo || "").length > 0
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                address: infoCard.info.logo || ""
                cornerRadius: 6

                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: Qt.rgba(1, 1, 1, 0.08)
                    MaterialIcon {
                        anchors.centerIn: parent
                        name: "play_circle_outline"
                        size: 20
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
                    text: infoCard.info.name || ""
                    font.bold: true
                    elide: Text.ElideRight
                    color: "white"
                }

                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: infoCard.info.facts || ""
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: Theme.dimmedText
                }
            }

            MaterialIcon {
                name: infoCard.series.seriesInfoExpanded ? "keyboard_arrow_up" : "keyboard_arrow_down"
                color: Theme.dimmedText
            }
        }

        ColumnLayout {
            objectName: "seriesInfoDetails"
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.bottomMargin: 10
            visible: infoCard.series.seriesInfoExpanded
            spacing: 4

            Label {
                textFormat: Text.PlainText
                visible: (infoCard.info.plot || "").length > 0
                text: qsTr("Plot")
                font.bold: true
                color: "white"
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: (infoCard.info.plot || "").length > 0
                text: infoCard.info.plot || ""
                wrapMode: Text.WordWrap
                color: Theme.dimmedText
            }
            Label {
                textFormat: Text.PlainText
                visible: (infoCard.info.cast || "").length > 0
                text: qsTr("Cast")
                font.bold: true
                color: "white"
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: (infoCard.info.cast || "").length > 0
                text: infoCard.info.cast || ""
                wrapMode: Text.WordWrap
                color: Theme.dimmedText
            }
        }
    }
}
