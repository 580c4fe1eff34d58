pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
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
                anchors.centerIn: parent
                text: bar.player.tracks.audioBadge
                font.pixelSize: 12
                font.bold: true
                color: "white"
            }
        }

        ToolButton {
            objectName: "guideButton"
            Layout.alignment: Qt.AlignVCenter
            visible: bar.player.isLive
            focusPolicy: Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Program Guide")
            contentItem: MaterialIcon {
                name: "live_tv"
                color: bar.player.guide.open ? Theme.primary : "white"
            }
            onClicked: bar.player.toggleEpgPanel()
        }

        ToolButton {
            objectName: "audioButton"
            Layout.alignment: Qt.AlignVCenter
            visible: bar.player.tracks.audioChoiceOffered
            focusPolicy: Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Audio Track")
            contentItem: MaterialIcon { name: "equalizer" }
            onClicked: {
                bar.player.handleUserActivity()
                bar.player.tracks.showAudioPicker()
            }
        }

        ToolButton {
            id: subtitlesButton

            objectName: "subtitlesButton"

            readonly property bool subtitleOn: bar.player.tracks.subtitleOn

            Layout.alignment: Qt.AlignVCenter
            visible: bar.player.tracks.subtitlesOffered
            focusPolicy: Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Subtitles")
            contentItem: MaterialIcon {
                name: subtitlesButton.subtitleOn ? "subtitles" : "subtitles_off"
                color: subtitlesButton.subtitleOn ? Theme.primary : "white"

                Rectangle {
                    anchors.right: parent.right
                    anchors.top: parent.top
                    width: 6
                    height: 6
                    radius: 3
                    color: Theme.primary
                    visible: subtitlesButton.subtitleOn
                }
            }
            onClicked: {
                bar.player.handleUserActivity()
                bar.player.tracks.showSubtitlePicker()
            }
        }

        ToolButton {
            objectName: "fitButton"
            Layout.alignment: Qt.AlignVCenter
            focusPolicy: Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.text: bar.player.controls.fitTooltip
            contentItem: MaterialIcon { name: "aspect_ratio" }
            onClicked: {
                bar.player.handleUserActivity()
                bar.player.controls.cycleFit()
            }
        }

        ToolButton {
            objectName: "diagnosticsButton"
            Layout.alignment: Qt.AlignVCenter
            focusPolicy: Qt.NoFocus
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Playback Diagnostics")
            contentItem: MaterialIcon {
                name: "query_stats"
                color: bar.player.diagnostics.open ? Theme.primary : "white"
            }
            onClicked: {
                bar.player.handleUserActivity()
                bar.player.diagnostics.toggleDiagnosticsPanel()
            }
        }
    }
}
