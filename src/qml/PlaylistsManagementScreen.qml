pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The playlists the service holds for this device, with adding and deleting, and the
// account card for the web control panel. Wide windows show both side by side.
Page {
    id: page

    objectName: "playlistsManagementScreen"

    readonly property alias screenState: management
    readonly property bool twoPanes: management.twoPanesFor(page.width)

    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }

    function confirmDelete(playlistId) {
        deleteDialog.playlistId = playlistId
        deleteDialog.open()
    }

    Keys.onEscapePressed: close()
    Keys.onBackPressed: close()

    background: Rectangle { color: Theme.background }

    PlaylistsManagementScreenState {
        id: management

        onMessageRequested: text => snackbar.show(text, 3000)
    }

    header: ScreenTitleBar {
        title: qsTr("Manage Playlists")
        onBackRequested: page.close()

        ToolButton {
            objectName: "addPlaylistButton"
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Add Playlist")
            Accessible.name: qsTr("Add Playlist")
            onClicked: addDialog.open()
            contentItem: MaterialIcon { name: "add" }
        }
    }

    component PlaylistsSection: ColumnLayout {
        id: section

        required property bool wide

        spacing: 0

        ColumnLayout {
            objectName: "noPlaylists"
            Layout.fillWidth: true
            Layout.topMargin: 40
            Layout.bottomMargin: 40
            visible: management.playlists.length === 0
            spacing: 12

            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "folder_open"
                size: 64
                color: Qt.rgba(1, 1, 1, 0.25)
            }

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: qsTr("No playlists found. Add one from Manage Playlists.")
                color: Theme.dimmedText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }

            Button {
                objectName: "emptyAddButton"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Add Playlist")
                onClicked: addDialog.open()
            }
        }

        Flow {
            objectName: "playlistRows"
            Layout.fillWidth: true
            visible: management.playlists.length > 0
            spacing: section.wide ? 12 : 0

            Repeater {
                model: management.playlists

                PlaylistTile {
                    required property var modelData

                    width: section.wide ? 280 : parent.width
                    playlistId: modelData.id
                    name: modelData.name
                    isM3u: modelData.isM3u
                    isActive: modelData.isActive
                    onDeleteRequested: id => page.confirmDelete(id)
                }
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: management.loading
        running: visible
    }

    RowLayout {
        objectName: "twoPaneBody"
        anchors.fill: parent
        visible: !management.loading && page.twoPanes
        spacing: 0

        ScrollView {
            Layout.preferredWidth: 340
            Layout.fillHeight: true
            contentWidth: availableWidth

            AccountCard {
                x: 16
                y: 16
                width: parent.width - 32
                management: management
            }
        }

        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            PlaylistsSection {
                x: 16
                y: 16
                width: parent.width - 32
                wide: true
            }
        }
    }

    ScrollView {
        objectName: "oneColumnBody"
        anchors.fill: parent
        visible: !management.loading && !page.twoPanes
        contentWidth: availableWidth

        ColumnLayout {
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 16

            PlaylistsSection {
                Layout.fillWidth: true
                wide: false
            }

            AccountCard {
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                management: management
            }
        }
    }

    ConfirmDialog {
        id: deleteDialog

        property var playlistId

        objectName: "deleteDialog"
        title: qsTr("Delete Playlist")
        question: "Are you sure you want to delete this playlist permanently?"
        confirmText: qsTr("Delete Playlist")
        onAccepted: management.deletePlaylist(playlistId)
    }

    AddPlaylistDialog {
        id: addDialog

        onAdded: management.playlistAdded()
        onFailed: message => snackbar.show(message, 3000)
    }

    Snackbar {
        id: snackbar
    }
}
