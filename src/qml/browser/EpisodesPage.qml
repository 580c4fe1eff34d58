pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The episodes level: the series' info card, its season chips and the chosen season's
// episodes. Up and Down move between the three.
ColumnLayout {
    id: episodesPage

    required property PlaylistScreenState browser
    readonly property SeriesEpisodes series: browser.series

    // Up from the top of the page.
    signal leaveUp

    function takeFocus() {
        if (episodeList.count > 0) {
            episodeList.currentIndex = 0
            episodeList.forceActiveFocus()
        } else if (seasonBar.visible) {
            seasonBar.takeFocus()
        }
    }

    spacing: 8

    SeriesInfoCard {
        id: infoCard

        Layout.fillWidth: true
        Layout.margins: 8
        series: episodesPage.series
        Keys.onUpPressed: episodesPage.leaveUp()
        Keys.onDownPressed: seasonBar.visible ? seasonBar.takeFocus() : episodeList.forceActiveFocus()
    }

    SeasonBar {
        id: seasonBar

        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        series: episodesPage.series
        onDownRequested: episodeList.forceActiveFocus()
        onUpRequested: infoCard.visible ? infoCard.forceActiveFocus() : episodesPage.leaveUp()
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        Label {
            objectName: "emptyText"
            textFormat: Text.PlainText
            anchors.fill: parent
            visible: episodeList.count === 0
            text: episodesPage.browser.emptyText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.dimmedText
        }

        ListView {
            id: episodeList

            objectName: "episodeList"
            anchors.fill: parent
            anchors.margins: 8
            clip: true
            spacing: 4
            model: episodesPage.series.episodesModel
            keyNavigationEnabled: true
            Keys.onUpPressed: event => {
                if (currentIndex > 0) { event.accepted = false; return }
                if (seasonBar.visible) seasonBar.takeFocus()
                else if (infoCard.visible) infoCard.forceActiveFocus()
                else episodesPage.leaveUp()
            }

            property string listId: episodesPage.browser.itemsListId
            onListIdChanged: positionViewAtBeginning()

            delegate: ItemDelegate {
                id: episodeRow

                required property int index
                required property string logo
                required property string episodeNumber

                objectName: "episodeRow_" + index
                width: ListView.view.width
                implicitHeight: 60
                onClicked: {
                    // The keys follow the pointer: back from the player they are on this row.
                    episodeList.currentIndex = index
                    episodeList.forceActiveFocus()
                    episodesPage.browser.playEpisode(index)
                }
                Keys.onReturnPressed: episodesPage.browser.playEpisode(index)
                Keys.onEnterPressed: episodesPage.browser.playEpisode(index)
                Keys.onSelectPressed: episodesPage.browser.playEpisode(index)

                background: Rectangle {
                    radius: 10
                    color: episodeRow.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                    border.color: episodeRow.activeFocus ? Theme.primary : "transparent"
                    border.width: 2
                }

                contentItem: RowLayout {
                    spacing: 12

                    ArtworkImage {
                        Layout.preferredWidth: 60
                        Layout.preferredHeight: 40
                        address: episodeRow.logo
                        cornerRadius: 6

                        Rectangle {
                            anchors.fill: parent
                            radius: 6
                            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.2)
                            Label {
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: qsTr("EP") + episodeRow.episodeNumber
                                font.bold: true
                                color: "white"
                            }
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: episodesPage.series.episodeTitle(episodeRow.index)
                            // At the row's start in either direction, whatever the letters of the text.
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font.bold: true
                            color: "white"
                        }

                        Label {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: episodesPage.series.episodeSubtitle(episodeRow.index)
                            horizontalAlignment: Text.AlignLeft
                            font.pixelSize: 11
                            elide: Text.ElideRight
                            color: Theme.dimmedText
                        }
                    }

                    MaterialIcon {
                        name: "play_arrow"
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
