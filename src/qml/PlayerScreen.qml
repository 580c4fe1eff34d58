import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The full-screen player: the video, the gesture band, the bars that hide after a while, the
// loading overlay and the error card. Everything it shows comes from PlayerScreenState.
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

    readonly property alias screenState: player
    readonly property real navButtonSize: Math.min(width, height) >= 360 ? 48 : 40
    readonly property int fadeMs: 300

    function goBack() {
        if (player.requestBack() && page.StackView.view)
            page.StackView.view.pop()
    }

    // Rows follow the reading direction; the page may also be shown outside the navigator.
    LayoutMirroring.enabled: LocaleController.rightToLeft
    LayoutMirroring.childrenInherit: true

    focus: true
    Keys.onPressed: event => {
        if (player.handleKey(event.key, event.isAutoRepeat))
            event.accepted = true
    }
    // Remote controls and keyboards without a back key leave the player with Escape.
    Keys.onEscapePressed: goBack()
    Keys.onBackPressed: goBack()

    StackView.onRemoved: player.close()
    Component.onCompleted: {
        player.start()
        page.forceActiveFocus()
    }
    Component.onDestruction: player.close()

    background: Rectangle { color: "black" }

    PlayerScreenState {
        id: player

        name: page.name
        url: page.url
        playlistId: page.playlistId
        contentType: page.contentType
        channels: page.channels
        initialIndex: page.initialIndex
        logo: page.logo
        existingPlayer: page.existingPlayer
        existingController: page.existingController
        inForeground: page.Window.visibility !== Window.Minimized
                      && page.Window.visibility !== Window.Hidden
                      && Qt.application.state !== Qt.ApplicationHidden
                      && Qt.application.state !== Qt.ApplicationSuspended
    }

    // Every tap on the page counts as activity; the layers above still get it.
    MouseArea {
        anchors.fill: parent
        propagateComposedEvents: true
        onPressed: mouse => {
            player.handleUserActivity()
            mouse.accepted = false
        }
    }

    VideoSurface {
        id: surface

        objectName: "videoSurface"
        anchors.fill: parent
        engine: player.engine
        fit: player.videoFit
    }

    Text {
        objectName: "subtitleText"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 24
        visible: player.subtitleVisible && text.length > 0
        text: player.engine ? player.engine.subtitleText : ""
        color: player.subtitleColor
        font.pixelSize: player.subtitleSize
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
            color: player.subtitleBackground
        }
    }

    // Brightness drags on the left half in English (right in Arabic), volume on the other.
    Row {
        objectName: "gestureBand"
        anchors.fill: parent
        anchors.topMargin: 90
        anchors.bottomMargin: 110

        GestureZone {
            objectName: "brightnessZone"
            width: parent.width / 2
            height: parent.height
            onDragged: (delta, zoneHeight) => player.handleBrightnessDrag(delta, zoneHeight)
            onTapped: player.handleUserActivity()
        }

        GestureZone {
            objectName: "volumeZone"
            width: parent.width / 2
            height: parent.height
            onDragged: (delta, zoneHeight) => player.handleVolumeDrag(delta, zoneHeight)
            onTapped: player.handleUserActivity()
        }
    }

    // The indicators keep their edges in both reading directions.
    AdjustIndicator {
        objectName: "brightnessIndicator"
        x: 24
        anchors.verticalCenter: parent.verticalCenter
        visible: player.brightnessIndicatorVisible
        icon: player.brightnessIcon
        level: player.brightness
    }

    AdjustIndicator {
        objectName: "volumeIndicator"
        x: parent.width - width - 24
        anchors.verticalCenter: parent.verticalCenter
        visible: player.volumeIndicatorVisible
        icon: player.volumeIcon
        level: player.volume / 100
    }

    // Above the navigation row, whose buttons reach higher than the bottom margin alone.
    RowLayout {
        objectName: "channelIdentity"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 160
        anchors.bottom: navigationRow.top
        anchors.bottomMargin: 12
        visible: player.isLive
        spacing: 10
        opacity: player.controlsVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: page.fadeMs } }

        Rectangle {
            objectName: "channelLogo"
            implicitWidth: 36
            implicitHeight: 36
            radius: 6
            visible: player.currentLogo.length > 0
            color: logoImage.status === Image.Error ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
            clip: true

            Image {
                id: logoImage

                anchors.fill: parent
                source: player.currentLogo
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
        }

        Label {
            objectName: "channelName"
            Layout.fillWidth: true
            text: player.currentName
            font.bold: true
            font.pixelSize: 16
            color: "white"
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }

    Rectangle {
        id: topBar

        objectName: "topBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 64
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.75) }
            GradientStop { position: 1; color: "transparent" }
        }
        opacity: player.controlsVisible ? 1 : 0
        enabled: player.controlsVisible
        Behavior on opacity { NumberAnimation { duration: page.fadeMs } }

        // A layout, not a Row: a title sized from its row moves the row, which resizes the
        // title again, and in a mirrored row that never settles.
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 12
            spacing: 4

            ToolButton {
                objectName: "backButton"
                Layout.alignment: Qt.AlignVCenter
                focusPolicy: Qt.NoFocus
                contentItem: MaterialIcon {
                    name: page.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                }
                onClicked: page.goBack()
            }

            Label {
                objectName: "playerTitle"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                text: player.currentName
                font.pixelSize: 18
                font.bold: true
                color: "white"
                elide: Text.ElideRight
                // A Latin name in a right-to-left bar still starts at the reading edge.
                horizontalAlignment: Text.AlignLeft
            }

            Rectangle {
                objectName: "audioBadge"
                Layout.alignment: Qt.AlignVCenter
                visible: player.audioBadge.length > 0
                implicitWidth: badgeLabel.implicitWidth + 12
                implicitHeight: 22
                radius: 4
                color: Theme.primary

                Label {
                    id: badgeLabel

                    anchors.centerIn: parent
                    text: player.audioBadge
                    font.pixelSize: 12
                    font.bold: true
                    color: "white"
                }
            }

            ToolButton {
                objectName: "fitButton"
                Layout.alignment: Qt.AlignVCenter
                focusPolicy: Qt.NoFocus
                ToolTip.visible: hovered
                ToolTip.text: player.fitTooltip
                contentItem: MaterialIcon { name: "aspect_ratio" }
                onClicked: {
                    player.resetHideControlsTimer()
                    player.cycleVideoFit()
                }
            }
        }
    }

    Item {
        id: navigationRow

        objectName: "navigationRow"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Math.max(50, Math.min(90, parent.height * 0.09))
        height: page.navButtonSize
        visible: !player.isLoading && !player.hasFailed && !player.drawerOpen
        opacity: player.controlsVisible ? 1 : 0
        enabled: player.controlsVisible
        Behavior on opacity { NumberAnimation { duration: page.fadeMs } }

        // The previous and next places keep their width when empty, so the seek buttons stay
        // centred.
        Item {
            objectName: "previousPlace"
            anchors.left: parent.left
            width: page.navButtonSize
            height: page.navButtonSize

            NavButton {
                objectName: "previousButton"
                visible: player.hasChannels && player.hasPrev
                diameter: page.navButtonSize
                iconName: "skip_previous"
                tooltip: player.isLive ? qsTr("Previous Channel") : qsTr("Previous Episode")
                onClicked: {
                    player.resetHideControlsTimer()
                    player.goPrev()
                }
            }
        }

        Row {
            anchors.centerIn: parent
            spacing: 12
            visible: !player.isLive

            NavButton {
                objectName: "seekBackwardButton"
                diameter: page.navButtonSize
                iconName: "replay_10"
                tooltip: qsTr("Back 10s")
                onClicked: {
                    player.resetHideControlsTimer()
                    player.seekBackward()
                }
            }

            NavButton {
                objectName: "seekForwardButton"
                diameter: page.navButtonSize
                iconName: "forward_10"
                tooltip: qsTr("Forward 10s")
                onClicked: {
                    player.resetHideControlsTimer()
                    player.seekForward()
                }
            }
        }

        Item {
            objectName: "nextPlace"
            anchors.right: parent.right
            width: page.navButtonSize
            height: page.navButtonSize

            NavButton {
                objectName: "nextButton"
                visible: player.hasChannels && player.hasNext
                diameter: page.navButtonSize
                iconName: "skip_next"
                tooltip: player.isLive ? qsTr("Next Channel") : qsTr("Next Episode")
                onClicked: {
                    player.resetHideControlsTimer()
                    player.goNext()
                }
            }
        }
    }

    Rectangle {
        objectName: "loadingOverlay"
        anchors.fill: parent
        visible: player.isLoading || player.isReconnecting
        color: Qt.rgba(0, 0, 0, 0.87)

        MouseArea {
            anchors.fill: parent
            onPressed: player.handleUserActivity()
        }

        Column {
            anchors.centerIn: parent
            spacing: 16

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.parent.visible
                Material.accent: Theme.primary
            }

            Label {
                objectName: "loadingText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: player.loadingText
                color: "white"
                font.pixelSize: 16
            }
        }
    }

    Rectangle {
        objectName: "errorCard"
        anchors.fill: parent
        visible: player.hasFailed
        color: Qt.rgba(0, 0, 0, 0.87)

        MouseArea {
            anchors.fill: parent
            onPressed: player.handleUserActivity()
        }

        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 480)
            spacing: 12

            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "error_outline"
                size: 56
                color: Theme.error
            }

            Label {
                objectName: "errorTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: player.errorTitle
                color: "white"
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.WordWrap
            }

            Label {
                objectName: "errorExplanation"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: player.errorExplanation
                color: Theme.dimmedText
                wrapMode: Text.WordWrap
            }

            Button {
                id: retryButton

                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Retry")
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                background: Rectangle {
                    radius: 10
                    color: retryButton.visualFocus ? Qt.lighter(Theme.primary, 1.4) : Theme.primary
                }
                onClicked: {
                    player.retry()
                    page.forceActiveFocus()
                }
            }
        }
    }

    Label {
        objectName: "playerMessage"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 160
        visible: text.length > 0
        text: player.message
        color: "white"
        padding: 12
        background: Rectangle {
            radius: 8
            color: Qt.rgba(0.12, 0.14, 0.2, 0.92)
        }
    }

    // The application's brightness: a black layer that lets everything through to input.
    Rectangle {
        objectName: "dimmingLayer"
        anchors.fill: parent
        color: "black"
        opacity: 1 - player.brightness
        enabled: false
    }
}
