pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The favourites of the active playlist, as handed over by the dashboard. Choosing one opens
// the playlist browser on its kind, which plays it at once.
Page {
    id: page

    objectName: "favoritesScreen"

    required property var favorites
    property var playlistId
    required property string playlistName
    required property var channels

    readonly property alias screenState: favoritesState

    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }

    function openBrowser(inputs) {
        if (page.StackView.view)
            page.StackView.view.push(Qt.resolvedUrl("PlaylistScreen.qml"), inputs)
    }

    Keys.onEscapePressed: close()
    Keys.onBackPressed: close()

    background: Rectangle { color: Theme.background }

    FavoritesScreenState {
        id: favoritesState

        favorites: page.favorites
        playlistId: page.playlistId
        playlistName: page.playlistName
        channels: page.channels // qmllint disable type
        onBrowserRequested: inputs => page.openBrowser(inputs)
    }

    StackView.onActivated: if (favoriteList.count > 0) favoriteList.forceActiveFocus()

    header: ToolBar {
        background: Rectangle { color: Theme.titleBar }

        RowLayout {
            anchors.fill: parent

            ToolButton {
                id: backButton

                objectName: "backButton"
                Accessible.name: qsTr("Back")
                onClicked: page.close()
                Keys.onReturnPressed: page.close()
                Keys.onDownPressed: favoriteList.forceActiveFocus()
                contentItem: MaterialIcon { name: page.mirrored ? "arrow_forward" : "arrow_back" }
            }

            Label {
                objectName: "favoritesTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTr("Favorites") + " ⭐"
                font.pixelSize: 18
                font.bold: true
                color: "white"
            }
        }
    }

    ColumnLayout {
        objectName: "emptyFavorites"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: favoriteList.count === 0
        spacing: 12

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "star_border"
            size: 72
            color: Theme.dimmedText
        }

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTr("No items added to favorites yet.")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 16
            color: "white"
        }

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTr("Add channels or movies from within the playlist.")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            color: Theme.dimmedText
        }
    }

    ListView {
        id: favoriteList

        objectName: "favoriteList"
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        clip: true
        focus: true
        model: favoritesState.model
        keyNavigationEnabled: true
        Keys.onUpPressed: event => {
            if (currentIndex === 0) backButton.forceActiveFocus()
            else event.accepted = false
        }

        delegate: ItemDelegate {
            id: card

            required property int index
            required property string name
            required property string logo
            required property string category
            required property string contentType
            readonly property bool live: contentType === "live"

            objectName: "favoriteCard_" + index
            width: ListView.view.width
            implicitHeight: 68
            onClicked: favoritesState.open(index)
            Keys.onReturnPressed: favoritesState.open(index)
            Keys.onEnterPressed: favoritesState.open(index)
            Keys.onSelectPressed: favoritesState.open(index)

            background: Rectangle {
                radius: 12
                color: Theme.surface
                border.color: card.activeFocus ? Theme.primary : "transparent"
                border.width: 2
            }

            contentItem: RowLayout {
                spacing: 12

                ArtworkImage {
                    Layout.preferredWidth: 44
                    Layout.preferredHeight: 44
                    address: card.logo
                    cornerRadius: 6

                    Rectangle {
                        anchors.centerIn: parent
                        width: 40
                        height: 40
                        radius: 6
                        color: Qt.rgba(1, 1, 1, 0.08)
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: "play_arrow"
                            size: 22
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
                        text: card.name
                        font.bold: true
                        elide: Text.ElideRight
                        color: "white"
                    }

                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: card.category.length > 0 ? card.category : qsTr("General")
                        font.pixelSize: 11
                        elide: Text.ElideRight
                        color: Theme.dimmedText
                    }
                }

                Rectangle {
                    objectName: "kindBadge"
                    radius: 8
                    color: card.live ? Qt.rgba(1, 0.28, 0.34, 0.18) : Qt.rgba(0.18, 0.64, 1, 0.18)
                    implicitWidth: badgeRow.implicitWidth + 12
                    implicitHeight: badgeRow.implicitHeight + 6

                    RowLayout {
                        id: badgeRow

                        anchors.centerIn: parent
                        spacing: 4

                        MaterialIcon {
                            name: card.live ? "live_tv" : "movie"
                            size: 16
                            color: card.live ? "#FF4757" : "#2FA4FF"
                        }

                        Label {
                            textFormat: Text.PlainText
                            text: card.live ? qsTr("Live TV") : qsTr("Movies")
                            font.pixelSize: 11
                            color: card.live ? "#FF4757" : "#2FA4FF"
                        }
                    }
                }
            }
        }
    }
}
