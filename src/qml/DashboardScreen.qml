pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tavrin

// The first screen. It is made of plain Qt Quick items: Qt Quick Controls, which the pages it
// opens and its popups use, load once it has been drawn.
FocusScope {
    id: page

    objectName: "dashboardScreen"

    readonly property alias screenState: dashboardState
    readonly property real scaleFactor: dashboardState.scale
    // The tile a remote user comes back to from the shortcut bars or the title bar.
    property int lastTile: 0
    readonly property int forward: LayoutMirroring.enabled ? -1 : 1
    // While a load hides the body, the control that gets the focus back when it ends.
    property Item focusAfterLoad: null
    // False while a page the dashboard opened covers it; the navigator keeps it.
    property bool onTop: true

    // A page to open on top of the dashboard: the navigator's to push.
    signal pageRequested(Component component, var args)

    // The pages the dashboard opens. Their types are compiled on the engine's loader thread
    // once the first screen has been drawn, so that the first frame does not wait for them; a
    // page opened before that is compiled on the spot.
    readonly property var pageFiles: ({
        "PlaylistScreen": "PlaylistScreen.qml",
        "FavoritesScreen": "FavoritesScreen.qml",
        "PlaylistsManagementScreen": "PlaylistsManagementScreen.qml",
        "SettingsScreen": "SettingsScreen.qml"
    })
    property var pageComponents: ({})

    function compilePage(screen, mode) {
        const component = Qt.createComponent(Qt.resolvedUrl(page.pageFiles[screen]), mode, page)
        page.pageComponents[screen] = component
        return component
    }

    function compilePages() {
        for (const screen in page.pageFiles) {
            if (!page.pageComponents[screen])
                page.compilePage(screen, Component.Asynchronous)
        }
    }

    function openScreen(screen, args) {
        if (!page.pageFiles[screen]) {
            console.error("The dashboard has no page named " + screen)
            return
        }
        let component = page.pageComponents[screen]
        if (!component || component.status !== Component.Ready)
            component = page.compilePage(screen, Component.PreferSynchronous)
        if (component.status !== Component.Ready) {
            console.error(component.errorString())
            return
        }
        page.pageRequested(component, args)
    }

    function focusTile(index) {
        const tile = tileRepeater.itemAt(index)
        if (!tile)
            return
        page.lastTile = index
        tile.forceActiveFocus(Qt.TabFocusReason)
    }

    function focusBar(index) {
        const bar = shortcutColumn.bars[index]
        if (bar)
            bar.forceActiveFocus(Qt.TabFocusReason)
    }

    function giveFocusBack(item) {
        if (dashboardState.loading)
            page.focusAfterLoad = item
        else
            item.forceActiveFocus(Qt.TabFocusReason)
    }

    // Keyboard and remote users start on the first tile; a focus they chose is kept, and shown
    // again: it comes back with the page without a keyboard reason, which hides its ring.
    function focusFirstTileUnlessChosen() {
        if (!page.onTop)
            return
        const current = page.Window.activeFocusItem
        if (!current || current === page || !page.activeFocus) {
            focusTile(0)
        } else {
            // A focus is not given again to the item that holds it, nor is its reason changed.
            current.focus = false
            current.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    // The dashboard is shown again, or for the first time.
    function activated() {
        focusFirstTileUnlessChosen()
        dashboardState.pageShown()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    DashboardScreenState {
        id: dashboardState

        viewSize: Qt.size(page.width, page.height)
        tileAreaWidth: tileArea.width
        onPlaylistRequired: snackbar.get().show(qsTr("Please add or select a playlist first"), 3000)
        onScreenRequested: (screen, args) => page.openScreen(screen, args)
        onLoadingChanged: {
            if (!dashboardState.loading)
                TavrinApp.markFirstScreenReady()
            if (dashboardState.loading || !page.focusAfterLoad)
                return
            page.focusAfterLoad.forceActiveFocus(Qt.TabFocusReason)
            page.focusAfterLoad = null
        }
    }

    Rectangle {
        id: titleBar

        width: parent.width
        height: 44
        color: Theme.titleBar

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4

            PlainLabel {
                Layout.fillWidth: true
                text: qsTr("Tavrin Player").toUpperCase()
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: 18
                font.bold: true
                font.letterSpacing: 1.5
                color: "white"
            }

            TitleBarButton {
                id: refreshButton

                objectName: "refreshButton"
                glyph: "refresh"
                text: qsTr("Refresh")
                onClicked: dashboardState.refresh()
                Keys.onDownPressed: page.focusTile(page.lastTile)
                Keys.onRightPressed: if (page.forward > 0) exitButton.forceActiveFocus(Qt.TabFocusReason)
                Keys.onLeftPressed: if (page.forward < 0) exitButton.forceActiveFocus(Qt.TabFocusReason)
            }

            TitleBarButton {
                id: exitButton

                objectName: "exitButton"
                glyph: "power_settings_new"
                text: qsTr("Exit")
                onClicked: exitDialog.get().open()
                Keys.onDownPressed: page.focusTile(page.lastTile)
                Keys.onLeftPressed: if (page.forward > 0) refreshButton.forceActiveFocus(Qt.TabFocusReason)
                Keys.onRightPressed: if (page.forward < 0) refreshButton.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }

    StepSpinner {
        objectName: "loadingIndicator"
        anchors.centerIn: content
        visible: dashboardState.loading
        running: visible
        color: Theme.secondary
    }

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.topMargin: titleBar.height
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

                            delegate: DashboardTile {
                                scaleFactor: page.scaleFactor
                                width: dashboardState.tileWidth
                                height: dashboardState.tileHeight
                                onClicked: dashboardState.openTile(modelData.kind)
                                onActiveFocusChanged: if (activeFocus) page.lastTile = index
                                Keys.onRightPressed: page.focusTile(index + page.forward)
                                Keys.onLeftPressed: page.focusTile(index - page.forward)
                                Keys.onUpPressed: refreshButton.forceActiveFocus(Qt.TabFocusReason)
                                Keys.onDownPressed: page.focusBar(0)
                            }
                        }
                    }
                }

                ColumnLayout {
                    id: shortcutColumn

                    readonly property var bars: [playlistBar, favoritesBar, managementBar, settingsBar]

                    // Up from the first bar goes back to the tiles.
                    function step(from, by) {
                        if (from + by < 0)
                            page.focusTile(page.lastTile)
                        else
                            page.focusBar(from + by)
                    }

                    Layout.preferredWidth: dashboardState.landscape ? 230 : -1
                    Layout.fillWidth: !dashboardState.landscape
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 10 * page.scaleFactor

                    ShortcutBar {
                        id: playlistBar

                        objectName: "playlistBar"
                        glyph: "playlist_play"
                        tint: "#2FA4FF"
                        scaleFactor: page.scaleFactor
                        text: dashboardState.playlistBarLabel
                        onClicked: picker.get().open()
                        Keys.onUpPressed: shortcutColumn.step(0, -1)
                        Keys.onDownPressed: shortcutColumn.step(0, 1)
                    }

                    ShortcutBar {
                        id: favoritesBar

                        objectName: "favoritesBar"
                        glyph: "star"
                        tint: "#FFD166"
                        scaleFactor: page.scaleFactor
                        text: qsTr("Favorites")
                        onClicked: dashboardState.openFavorites()
                        Keys.onUpPressed: shortcutColumn.step(1, -1)
                        Keys.onDownPressed: shortcutColumn.step(1, 1)
                    }

                    ShortcutBar {
                        id: managementBar

                        objectName: "managementBar"
                        glyph: "playlist_add"
                        tint: "#9B6DFF"
                        scaleFactor: page.scaleFactor
                        text: qsTr("Manage Playlists")
                        onClicked: dashboardState.openManagement()
                        Keys.onUpPressed: shortcutColumn.step(2, -1)
                        Keys.onDownPressed: shortcutColumn.step(2, 1)
                    }

                    ShortcutBar {
                        id: settingsBar

                        objectName: "settingsBar"
                        glyph: "settings"
                        tint: "#8A94A6"
                        scaleFactor: page.scaleFactor
                        text: qsTr("Settings")
                        onClicked: dashboardState.openSettings()
                        Keys.onUpPressed: shortcutColumn.step(3, -1)
                        Keys.onDownPressed: if (banner.visible) banner.closeButton.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
            }
        }

        AnnouncementBanner {
            id: banner

            Layout.fillWidth: true
            Layout.margins: 12
            visible: dashboardState.bannerVisible
            kind: dashboardState.bannerKind
            title: dashboardState.bannerTitle
            content: dashboardState.bannerContent
            scaleFactor: page.scaleFactor
            onCloseRequested: {
                dashboardState.closeBanner()
                page.focusBar(0)
            }
            onUpRequested: page.focusBar(shortcutColumn.bars.length - 1)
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

                PlainLabel {
                    objectName: "deviceIdLabel"
                    text: dashboardState.deviceId
                    font.pixelSize: 12 * page.scaleFactor
                    color: Theme.dimmedText
                }
            }
        }
    }

    PopupOnDemand {
        id: picker

        parentItem: page
        source: Qt.resolvedUrl("dashboard/PlaylistPicker.qml")
    }

    Binding {
        target: picker.popup
        property: "width"
        value: page.width
    }

    Binding {
        target: picker.popup
        property: "playlists"
        value: dashboardState.playlists
    }

    Binding {
        target: picker.popup
        property: "activeRow"
        value: dashboardState.activePlaylistRow
    }

    Connections {
        target: picker.popup
        ignoreUnknownSignals: true

        function onChosen(playlistId) {
            dashboardState.selectPlaylist(playlistId)
        }

        function onClosed() {
            page.giveFocusBack(playlistBar)
        }
    }

    PopupOnDemand {
        id: exitDialog

        parentItem: page
        source: Qt.resolvedUrl("dashboard/ExitDialog.qml")
    }

    Connections {
        target: exitDialog.popup
        ignoreUnknownSignals: true

        function onAccepted() {
            dashboardState.exitApplication()
        }

        function onRejected() {
            exitButton.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    // A dashboard that comes after another first screen (signing in) is not the first frame.
    Component.onCompleted: {
        if (!dashboardState.loading)
            TavrinApp.markFirstScreenReady()
        if (TavrinApp.firstScreenShown)
            page.compilePages()
    }

    Connections {
        target: TavrinApp

        function onFirstScreenShownChanged() {
            page.compilePages()
        }
    }

    PopupOnDemand {
        id: snackbar

        parentItem: page
        source: Qt.resolvedUrl("components/Snackbar.qml")
    }
}
