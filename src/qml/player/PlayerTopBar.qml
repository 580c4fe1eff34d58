pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The player's top bar: the back arrow, the playing entry's name and the tool buttons.
Rectangle {
    id: bar

    required property PlayerScreenState player
    required property int fadeMs

    signal backRequested()

    objectName: "topBar"
    height: 64
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.75) }
        GradientStop { position: 1; color: "transparent" }
    }
    opacity: bar.player.controls.visible ? 1 : 0
    enabled: bar.player.controls.visible
    Behavior on opacity { NumberAnimation { duration: bar.fadeMs } }

    // A layout, not a Row: a title sized from its row moves the row, which resizes the title
    // again, and in a mirrored row that never settles.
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
                name: bar.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
            }
            onClicked: bar.backRequested()
        }

        Label {
            objectName: "playerTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: bar.player.currentName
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
            visible: bar.player.tracks.audioBadge.length > 0
            implicitWidth: badgeLabel.implicitWidth + 12
            implicitHeight: 22
            radius: 4
            color: Theme.primary

            // The language in use: a tap offers the others.
            TapHandler {
                onTapped: {
                    bar.player.handleUserActivity()
                    bar.player.tracks.showAudioPicker()
                }
            }

            Label {
                id: badgeLabel

                objectName: "audioBadgeText"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: bar.player.tracks.audioBadge
                font.pixelSize: 12
                font.bold: true
                color: "white"
            }
        }

        TopBarButton {
            player: bar.player
            objectName: "guideButton"
            button: HeaderFocus.Guide
            glyph: "event_note"
            tooltip: qsTr("Program Guide")
            active: bar.player.guide.open
        }

        TopBarButton {
            player: bar.player
            objectName: "channelListButton"
            button: HeaderFocus.ChannelList
            glyph: "list"
            tooltip: qsTr("Channels List")
            active: bar.player.drawer.open
        }

        TopBarButton {
            player: bar.player
            objectName: "audioButton"
            button: HeaderFocus.AudioTrack
            glyph: "equalizer"
            tooltip: qsTr("Audio Track")
        }

        TopBarButton {
            id: subtitlesButton

            readonly property bool subtitleOn: bar.player.tracks.subtitleOn

            player: bar.player
            objectName: "subtitlesButton"
            button: HeaderFocus.Subtitles
            glyph: subtitlesButton.subtitleOn ? "subtitles" : "subtitles_off"
            tooltip: qsTr("Subtitles")
            active: subtitlesButton.subtitleOn

            Rectangle {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 8
                width: 6
                height: 6
                radius: 3
                color: Theme.primary
                visible: subtitlesButton.subtitleOn
            }
        }

        TopBarButton {
            player: bar.player
            objectName: "fitButton"
            button: HeaderFocus.Fit
            glyph: "aspect_ratio"
            tooltip: bar.player.controls.fitTooltip
        }

        TopBarButton {
            player: bar.player
            objectName: "diagnosticsButton"
            button: HeaderFocus.Diagnostics
            glyph: "query_stats"
            tooltip: qsTr("Playback Diagnostics")
            active: bar.player.diagnostics.open
        }
    }

    // A tool button the bar shows only while the top-bar focus lists it; the key walk's focus
    // shows as a light ring. Taps and confirm keys go through the same page operation.
    component TopBarButton: ToolButton {
        id: toolButton

        required property PlayerScreenState player
        required property int button
        required property string glyph
        required property string tooltip
        property bool active: false
        readonly property bool walkFocused: toolButton.player.headerFocus.focusedButton === toolButton.button

        Layout.alignment: Qt.AlignVCenter
        // Reading the list makes the binding follow it; it always holds the fit button.
        visible: toolButton.player.headerFocus.buttons.length > 0
                 && toolButton.player.headerFocus.offers(toolButton.button)
        focusPolicy: Qt.NoFocus
        // The bar is disabled while faded, and a pointer resting on a button keeps it hovered:
        // its tooltip must not stay over the picture.
        ToolTip.visible: toolButton.enabled && (hovered || walkFocused)
        ToolTip.text: toolButton.tooltip
        contentItem: MaterialIcon {
            name: toolButton.glyph
            color: toolButton.active ? Theme.primary : "white"
        }
        background: Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: toolButton.walkFocused ? Qt.rgba(1, 1, 1, 0.22) : "transparent"
            border.width: toolButton.walkFocused ? 2 : 0
            border.color: "white"
        }
        onClicked: toolButton.player.activateHeaderButton(toolButton.button)
    }
}
