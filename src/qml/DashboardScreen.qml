pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

Page {
    id: page

    objectName: "dashboardScreen"

    readonly property alias screenState: dashboardState
    readonly property real scaleFactor: dashboardState.scale
    // Set while playlist management is open; its closing refreshes the playlists.
    property bool managementOpen: false

    function tileTitle(kind) {
        switch (kind) {
        case "live": return qsTr("Live TV")
        case "movie": return qsTr("Movies")
        default: return qsTr("Series")
        }
    }

    function tileUnit(kind) {
        switch (kind) {
        case "live": return qsTr("Channels", "tile count")
        case "movie": return qsTr("Movies", "tile count")
        default: return qsTr("Series", "tile count")
        }
    }

    function playlistBarLabel() {
        if (dashboardState.playlists.length === 0)
            return qsTr("No playlists found. Add one from Manage Playlists.")
        return dashboardState.hasActivePlaylist ? dashboardState.activePlaylistName : qsTr("Active Playlist")
    }

    // Every page the dashboard opens, declared so that a missing one fails loading this
    // screen (and its tests) rather than a click.
    readonly property var pages: ({
        "PlaylistScreen": playlistPage,
        "FavoritesScreen": favoritesPage,
        "PlaylistsManagementScreen": managementPage,
        "SettingsScreen": settingsPage
    })

    function openScreen(screen, args) {
        const component = page.pages[screen]
        if (!component) {
            console.error("The dashboard has no page named " + screen)
            return
        }
        if (!page.StackView.view)
            return
        page.managementOpen = screen === "PlaylistsManagementScreen"
        page.StackView.view.push(component, args)
    }

    // Keyboard and remote users start on the first tile; a focus they chose is kept.
    function focusTile(index) {
        const tile = tileRepeater.itemAt(index)
        if (tile)
            tile.forceActiveFocus(Qt.TabFocusReason)
    }

    function focusFirstTileUnlessChosen() {
        const current = page.Window.activeFocusItem
        if (page.StackView.status === StackView.Active && (!current || current === page || !page.activeFocus))
            focusTile(0)
    }

    StackView.onActivated: {
        focusFirstTileUnlessChosen()
        if (!managementOpen)
            return
        managementOpen = false
        dashboardState.managementClosed()
    }

    background: Rectangle { color: Theme.background }

    DashboardScreenState {
        id: dashboardState

        viewSize: Qt.size(page.width, page.height)
        tileAreaWidth: tileArea.width
        onPlaylistRequired: snackbar.show(qsTr("Please add or select a playlist first"), 3000)
        onScreenRequested: (screen, args) => page.openScreen(screen, args)
    }

    component IconButton: ToolButton {
        id: iconButton

        property string glyph

        contentItem: MaterialIcon {
            name: iconButton.glyph
            size: 24
        }
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: text
        display: AbstractButton.IconOnly
        Accessible.name: text
    }

    component ShortcutBar: AbstractButton {
        id: bar

        property string glyph
        property color tint

        Layout.fillWidth: true
        implicitHeight: 52 * page.scaleFactor
        padding: 14 * page.scaleFactor
        Accessible.name: text

        background: Rectangle {
            radius: 12
            color: bar.visualFocus || bar.hovered ? Qt.lighter(Theme.surface, 1.25) : Theme.surface
            border.color: bar.visualFocus ? bar.tint : "transparent"
        }

        contentItem: RowLayout {
            spacing: 12 * page.scaleFactor

            MaterialIcon {
                name: bar.glyph
                size: 22 * page.scaleFactor
                color: bar.tint
            }

            Label {
                Layout.fillWidth: true
                text: bar.text
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14 * page.scaleFactor
                color: "white"
            }

            MaterialIcon {
                name: page.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
                size: 20 * page.scaleFactor
                color: Theme.dimmedText
            }
        }
    }

    header: ToolBar {
        background: Rectangle { color: Theme.titleBar }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4

            Label {
                Layout.fillWidth: true
                text: qsTr("Tavrin Player").toUpperCase()
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 18
                font.bold: true
                font.letterSpacing: 1.5
                color: "white"
            }

            IconButton {
                objectName: "refreshButton"
                glyph: "refresh"
                text: qsTr("Refresh")
                onClicked: dashboardState.refresh()
            }

            IconButton {
                objectName: "exitButton"
                glyph: "power_settings_new"
                text: qsTr("Exit")
                onClicked: exitDialog.open()
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: dashboardState.loading
        running: visible
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: !dashboardState.loading

        Flickable {
            id: mainArea

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: Math.max(height, body.implicitHeight + 32)
            boundsBehavior: Flickable.StopAtBounds

            GridLayout {
                id: body

                anchors.centerIn: parent
                width: mainArea.width - 32
                columns: dashboardState.landscape ? 2 : 1
                columnSpacing: 16
                rowSpacing: 20

                Item {
                    id: tileArea

                    objectName: "tileArea"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    implicitHeight: dashboardState.tileHeight

                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 12

                        Repeater {
                            id: tileRepeater

                            model: dashboardState.tiles
                            onItemAdded: (index, item) => {
                                if (index === 0)
                                    page.focusFirstTileUnlessChosen()
                            }

                            delegate: AbstractButton {
                                id: tile

                                required property var modelData
                                required property int index
                                readonly property color tint: modelData.color
                                readonly property int forward: LayoutMirroring.enabled ? -1 : 1

                                objectName: "tile_" + modelData.kind
                                width: dashboardState.tileWidth
                                height: dashboardState.tileHeight
                                Accessible.name: page.tileTitle(modelData.kind)
                                onClicked: dashboardState.openTile(modelData.kind)
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()
                                Keys.onRightPressed: page.focusTile(index + forward)
                                Keys.onLeftPressed: page.focusTile(index - forward)

                                background: Rectangle {
                                    radius: 18
                                    border.width: tile.visualFocus ? 2 : 1
                                    border.color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, tile.visualFocus ? 1 : 0.3)
                                    gradient: Gradient {
                                        GradientStop { position: 0; color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.16) }
                                        GradientStop { position: 1; color: Theme.surface }
                                    }
                                }

                                contentItem: ColumnLayout {
                                    spacing: 6 * page.scaleFactor

                                    Item { Layout.fillHeight: true }

                                    MaterialIcon {
                                        Layout.alignment: Qt.AlignHCenter
                                        name: tile.modelData.icon
                                        size: 44 * page.scaleFactor
                                        color: tile.tint
                                    }

                                    Label {
                                        Layout.fillWidth: true
                                        text: page.tileTitle(tile.modelData.kind)
                                        horizontalAlignment: Text.AlignHCenter
                                        elide: Text.ElideRight
                                        font.pixelSize: 15 * page.scaleFactor
                                        font.bold: true
                                        color: "white"
                                    }

                                    Label {
                                        objectName: "countLine"
                                        Layout.fillWidth: true
                                        text: tile.modelData.count + " " + page.tileUnit(tile.modelData.kind)
                                        horizontalAlignment: Text.AlignHCenter
                                        elide: Text.ElideRight
                                        font.pixelSize: 10 * page.scaleFactor
                                        color: Theme.dimmedText
                                    }

                                    Item { Layout.fillHeight: true }
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.preferredWidth: dashboardState.landscape ? 230 : -1
                    Layout.fillWidth: !dashboardState.landscape
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 10 * page.scaleFactor

                    ShortcutBar {
                        objectName: "playlistBar"
                        glyph: "playlist_play"
                        tint: "#2FA4FF"
                        text: page.playlistBarLabel()
                        onClicked: picker.open()
                    }

                    ShortcutBar {
                        objectName: "favoritesBar"
                        glyph: "star"
                        tint: "#FFD166"
                        text: qsTr("Favorites")
                        onClicked: dashboardState.openFavorites()
                    }

                    ShortcutBar {
                        objectName: "managementBar"
                        glyph: "playlist_add"
                        tint: "#9B6DFF"
                        text: qsTr("Manage Playlists")
                        onClicked: dashboardState.openManagement()
                    }

                    ShortcutBar {
                        objectName: "settingsBar"
                        glyph: "settings"
                        tint: "#8A94A6"
                        text: qsTr("Settings")
                        onClicked: dashboardState.openSettings()
                    }
                }
            }
        }

        Rectangle {
            id: banner

            readonly property color tint: dashboardState.bannerKind === "update" ? "#2ECC71"
                                        : dashboardState.bannerKind === "alert" ? "#FF9F43" : Theme.primary

            objectName: "banner"
            Layout.fillWidth: true
            Layout.margins: 12
            visible: dashboardState.bannerVisible
            implicitHeight: bannerRow.implicitHeight + 24 * page.scaleFactor
            radius: 12
            color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
            border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.4)

            RowLayout {
                id: bannerRow

                anchors.fill: parent
                anchors.margins: 12 * page.scaleFactor
                spacing: 12 * page.scaleFactor

                MaterialIcon {
                    Layout.alignment: Qt.AlignTop
                    name: dashboardState.bannerKind === "update" ? "system_update"
                        : dashboardState.bannerKind === "alert" ? "warning" : "campaign"
                    size: 28 * page.scaleFactor
                    color: banner.tint
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Label {
                        objectName: "bannerTitle"
                        Layout.fillWidth: true
                        // Qt 6.4's qmllint reads no keys of a QVariantMap.
                        text: dashboardState.announcement.title ?? "" // qmllint disable type
                        horizontalAlignment: Text.AlignLeft
                        font.bold: true
                        font.pixelSize: 14 * page.scaleFactor
                        color: banner.tint
                        wrapMode: Text.WordWrap
                    }

                    Label {
                        objectName: "bannerContent"
                        Layout.fillWidth: true
                        text: dashboardState.announcement.content ?? "" // qmllint disable type
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: 12 * page.scaleFactor
                        color: "white"
                        wrapMode: Text.WordWrap
                    }
                }

                ToolButton {
                    objectName: "bannerCloseButton"
                    Layout.alignment: Qt.AlignTop
                    Accessible.name: qsTr("Close")
                    contentItem: MaterialIcon {
                        name: "close"
                        size: 20
                        color: Theme.dimmedText
                    }
                    onClicked: dashboardState.closeBanner()
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 34 * page.scaleFactor
            color: Theme.titleBar

            RowLayout {
                anchors.centerIn: parent
                spacing: 8

                MaterialIcon {
                    name: "devices"
                    size: 16 * page.scaleFactor
                    color: Theme.dimmedText
                }

                Label {
                    objectName: "deviceIdLabel"
                    text: dashboardState.deviceId
                    font.pixelSize: 12 * page.scaleFactor
                    color: Theme.dimmedText
                }
            }
        }
    }

    Drawer {
        id: picker

        objectName: "playlistPicker"
        edge: Qt.BottomEdge
        width: page.width
        height: Math.min(page.height * 0.7, pickerColumn.implicitHeight + 24)
        background: Rectangle {
            color: Theme.surface
            radius: 16
        }

        ColumnLayout {
            id: pickerColumn

            anchors.fill: parent
            anchors.margins: 12
            spacing: 4

            Label {
                Layout.fillWidth: true
                Layout.margins: 8
                text: qsTr("Active Playlist")
                font.pixelSize: 16
                font.bold: true
                color: "white"
            }

            ListView {
                id: pickerList

                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: contentHeight
                clip: true
                model: dashboardState.playlists

                delegate: ItemDelegate {
                    id: choice

                    required property var modelData
                    // Qt 6.4's qmllint knows no qlonglong, the playlist identifier's type.
                    readonly property bool active: dashboardState.hasActivePlaylist
                                                   && dashboardState.activePlaylistId === modelData.id // qmllint disable type

                    objectName: "playlistChoice_" + modelData.id
                    width: ListView.view.width
                    onClicked: {
                        picker.close()
                        dashboardState.selectPlaylist(modelData.id)
                    }

                    contentItem: RowLayout {
                        spacing: 12

                        Label {
                            Layout.fillWidth: true
                            text: choice.modelData.name
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font.bold: choice.active
                            color: choice.active ? Theme.primary : "white"
                        }

                        MaterialIcon {
                            visible: choice.active
                            name: "check"
                            size: 20
                            color: Theme.primary
                        }
                    }
                }
            }
        }
    }

    Dialog {
        id: exitDialog

        objectName: "exitDialog"
        x: (page.width - width) / 2
        y: (page.height - height) / 2
        width: Math.min(page.width - 48, 360)
        modal: true
        title: qsTr("Exit app?")
        onAccepted: dashboardState.exitApplication()

        Label {
            width: exitDialog.availableWidth
            text: qsTr("Are you sure you want to close Tavrin Player?")
            wrapMode: Text.WordWrap
        }

        footer: DialogButtonBox {
            Button {
                objectName: "exitCancelButton"
                text: qsTr("Cancel")
                flat: true
                // Qt 6.4's qmllint does not see the roles DialogButtonBox takes from its helper.
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            }

            Button {
                objectName: "exitConfirmButton"
                text: qsTr("Exit")
                flat: true
                Material.foreground: "#FF5252"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            }
        }
    }

    Component { id: playlistPage; PlaylistScreen {} }
    Component { id: favoritesPage; FavoritesScreen {} }
    Component { id: managementPage; PlaylistsManagementScreen {} }
    Component { id: settingsPage; SettingsScreen {} }

    ToolTip {
        id: snackbar

        objectName: "snackbar"
        x: (page.width - width) / 2
        y: page.height - height - 64
    }
}
