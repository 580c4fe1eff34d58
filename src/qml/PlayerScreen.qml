import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The full-screen player, its layers from the bottom up: the picture with the transport
// controls, the gesture band, the level indicators, a live channel's identity, the top bar,
// the navigation row, the loading overlay and the error card. Everything it shows comes from
// PlayerScreenState and its parts.
Page {
    id: page

    objectName: "playerScreen"

    required property string name
    required property string url
    required property var playlistId
    required property string contentType
    required property var channels
    required property int initialIndex
    property var logo
    property MpvEngine existingPlayer: null
    property VideoSurface existingController: null

    readonly property alias screenState: playerState
    readonly property real navButtonSize: Math.min(width, height) >= 360 ? 48 : 40
    readonly property int fadeMs: 300
    readonly property bool fullScreen: page.Window.visibility === Window.FullScreen
    property bool wasMaximized: false

    function goBack() {
        if (playerState.panels.requestBack() && page.StackView.view)
            page.StackView.view.pop()
    }

    // Back to the window's state before full screen, maximised or not.
    function toggleFullScreen() {
        const window = page.Window.window
        if (!window)
            return
        if (!page.fullScreen) {
            page.wasMaximized = page.Window.visibility === Window.Maximized
            window.showFullScreen()
        } else if (page.wasMaximized) {
            window.showMaximized()
        } else {
            window.showNormal()
        }
    }

    // Rows follow the reading direction; the page may also be shown outside the navigator.
    LayoutMirroring.enabled: LocaleController.rightToLeft
    LayoutMirroring.childrenInherit: true

    focus: true
    Keys.onPressed: event => {
        if (playerState.handleKey(event.key, event.isAutoRepeat))
            event.accepted = true
    }
    // Remote controls and keyboards without a back key leave the player with Escape; full
    // screen goes first.
    Keys.onEscapePressed: {
        if (page.fullScreen)
            page.toggleFullScreen()
        else
            page.goBack()
    }
    Keys.onBackPressed: goBack()

    StackView.onRemoved: playerState.close()
    Component.onCompleted: {
        playerState.start()
        page.forceActiveFocus()
    }
    Component.onDestruction: playerState.close()

    // With OpenGL the surface covers the page in black itself, and once the page has settled it
    // draws beneath the whole scene, where a background would hide it.
    background: Rectangle {
        color: "black"
        visible: surface.backend !== VideoSurface.OpenGL
    }

    PlayerScreenState {
        id: playerState

        inputs.name: page.name
        inputs.url: page.url
        inputs.playlistId: page.playlistId
        inputs.contentType: page.contentType
        inputs.channels: page.channels
        inputs.initialIndex: page.initialIndex
        inputs.logo: page.logo
        inputs.existingPlayer: page.existingPlayer
        inputs.existingController: page.existingController
        inForeground: page.Window.visibility !== Window.Minimized
                      && page.Window.visibility !== Window.Hidden
                      // Qt 6.4's qmllint does not see Qt.application's state.
                      && Qt.application.state !== Qt.ApplicationHidden // qmllint disable type
                      && Qt.application.state !== Qt.ApplicationSuspended // qmllint disable type
        onFullScreenToggleRequested: page.toggleFullScreen()
    }

    // Media keys, panel widgets and playerctl reach the page while it is open.
    MprisRemote {
        objectName: "mprisRemote"
        player: playerState
        onStopRequested: {
            if (page.StackView.view)
                page.StackView.view.pop()
        }
    }

    // Every tap on the page counts as activity; the layers above still get it.
    MouseArea {
        anchors.fill: parent
        propagateComposedEvents: true
        onPressed: mouse => {
            playerState.handleUserActivity()
            mouse.accepted = false
        }
    }

    VideoSurface {
        id: surface

        objectName: "videoSurface"
        anchors.fill: parent
        engine: playerState.engine
        fit: playerState.controls.fit
        // Not while the page slides in or out over the one below.
        underScene: !page.StackView.view || page.StackView.status === StackView.Active
    }

    Text {
        objectName: "subtitleText"
        textFormat: Text.PlainText
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 24
        visible: playerState.tracks.subtitleVisible && text.length > 0
        text: playerState.engine ? playerState.engine.subtitleText : ""
        color: playerState.tracks.subtitleColor
        font.pixelSize: playerState.tracks.subtitleSize
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        style: Text.Outline
        styleColor: "black"

        Rectangle {
            z: -1
            anchors.centerIn: parent
            width: parent.contentWidth + 12
            height: parent.contentHeight + 4
            radius: 4
            color: playerState.tracks.subtitleBackground
        }
    }

    // A pause the user asked for shows over the still picture.
    MaterialIcon {
        objectName: "pauseSymbol"
        anchors.centerIn: parent
        visible: playerState.controls.pausedByUser && !playerState.session.isLoading
        name: "pause_circle_outline"
        size: 96
        opacity: 0.85
    }

    TransportBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        player: playerState
        fullScreen: page.fullScreen
        opacity: playerState.controls.visible ? 1 : 0
        enabled: playerState.controls.visible
        Behavior on opacity { NumberAnimation { duration: page.fadeMs } }
        onFullScreenToggled: page.toggleFullScreen()
    }

    // Brightness drags on the left half in English (right in Arabic), volume on the other; a
    // double click on the picture switches full screen.
    RowLayout {
        objectName: "gestureBand"
        anchors.fill: parent
        anchors.topMargin: 90
        anchors.bottomMargin: 110
        spacing: 0

        GestureZone {
            objectName: "brightnessZone"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onDragged: (delta, zoneHeight) => playerState.controls.dragBrightness(delta, zoneHeight)
            onTapped: playerState.handleUserActivity()
            onDoubleTapped: page.toggleFullScreen()
        }

        GestureZone {
            objectName: "volumeZone"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onDragged: (delta, zoneHeight) => playerState.controls.dragVolume(delta, zoneHeight)
            onTapped: playerState.handleUserActivity()
            onDoubleTapped: page.toggleFullScreen()
        }
    }

    // The indicators keep their edges in both reading directions.
    AdjustIndicator {
        objectName: "brightnessIndicator"
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        visible: playerState.controls.brightnessIndicatorVisible
        icon: playerState.controls.brightnessIcon
        level: playerState.controls.brightness
    }

    AdjustIndicator {
        objectName: "volumeIndicator"
        x: parent.width - width - 24
        anchors.verticalCenter: parent.verticalCenter
        visible: playerState.controls.volumeIndicatorVisible
        icon: playerState.controls.volumeIcon
        level: playerState.controls.volume / 100
    }

    // Above the navigation row, whose buttons reach higher than the bottom margin alone.
    ChannelIdentity {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 160
        anchors.bottom: navigationRow.top
        anchors.bottomMargin: 12
        visible: playerState.inputs.isLive
        name: playerState.currentName
        logo: playerState.currentLogo
        programme: playerState.guide.nowPlayingTitle
        opacity: playerState.controls.visible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: page.fadeMs } }
    }

    PlayerTopBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        player: playerState
        fadeMs: page.fadeMs
        onBackRequested: page.goBack()
    }

    NavigationRow {
        id: navigationRow

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Math.max(50, Math.min(90, parent.height * 0.09))
        player: playerState
        buttonSize: page.navButtonSize
        visible: !playerState.session.isLoading && !playerState.session.hasFailed && !playerState.drawer.open
        opacity: playerState.controls.visible ? 1 : 0
        enabled: playerState.controls.visible
        Behavior on opacity { NumberAnimation { duration: page.fadeMs } }
    }

    ProgrammeGuidePanel {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 60
        guide: playerState.guide
        pageWidth: page.width
        visible: playerState.guide.open && !playerState.drawer.open
        onTapped: playerState.handleUserActivity()
    }

    ChannelDrawer {
        anchors.fill: parent
        drawer: playerState.drawer
        hasChannels: playerState.inputs.hasChannels
        onFocusReturned: page.forceActiveFocus()
    }

    LoadingOverlay {
        anchors.fill: parent
        player: playerState
    }

    // Above the loading overlay, so a reconnecting stream can be watched.
    DiagnosticsPanel {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 60
        anchors.rightMargin: 12
        diagnostics: playerState.diagnostics
        visible: playerState.diagnostics.open && !playerState.drawer.open
        onTapped: playerState.handleUserActivity()
    }

    ErrorCard {
        anchors.fill: parent
        player: playerState
        onRetried: page.forceActiveFocus()
    }

    Label {
        objectName: "playerMessage"
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 160
        visible: text.length > 0
        text: playerState.controls.message
        color: "white"
        padding: 12
        background: Rectangle {
            radius: 8
            color: Qt.rgba(0.12, 0.14, 0.2, 0.92)
        }
    }

    // A closing popup hands the focus to the window, not back to the page: take it, so the
    // keys after a sheet still reach the page.
    TrackPickerSheet {
        tracks: playerState.tracks
        onClosed: page.forceActiveFocus()
    }

    // The application's brightness: a black layer that lets everything through to input.
    Rectangle {
        objectName: "dimmingLayer"
        anchors.fill: parent
        color: "black"
        opacity: 1 - playerState.controls.brightness
        enabled: false
    }
}
