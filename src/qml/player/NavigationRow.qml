import QtQuick
import QtQuick.Controls.Material
import Tavrin

// Previous and next entry at the ends; in the middle play and pause, between the ten-second
// seeks of a movie or an episode.
Item {
    id: row

    required property PlayerScreenState player
    required property real buttonSize

    objectName: "navigationRow"
    height: row.buttonSize

    // The previous and next places keep their width when empty, so the middle stays centred.
    Item {
        objectName: "previousPlace"
        anchors.left: parent.left
        width: row.buttonSize
        height: row.buttonSize

        NavButton {
            objectName: "previousButton"
            visible: row.player.inputs.hasChannels && row.player.hasPrev
            diameter: row.buttonSize
            iconName: "skip_previous"
            tooltip: row.player.inputs.isLive ? qsTr("Previous Channel") : qsTr("Previous Episode")
            onClicked: {
                row.player.handleUserActivity()
                row.player.goPrev()
            }
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 12

        NavButton {
            objectName: "seekBackwardButton"
            visible: !row.player.inputs.isLive
            diameter: row.buttonSize
            iconName: "replay_10"
            tooltip: qsTr("Back 10s")
            onClicked: {
                row.player.handleUserActivity()
                row.player.transport.seekBackward()
            }
        }

        NavButton {
            objectName: "playPauseButton"
            diameter: row.buttonSize
            iconName: row.player.controls.ended ? "replay"
                                                : row.player.controls.playing ? "pause"
                                                                              : "play_arrow"
            tooltip: row.player.controls.playing ? qsTr("Pause") : qsTr("Play")
            onClicked: {
                row.player.handleUserActivity()
                row.player.transport.togglePause()
            }
        }

        NavButton {
            objectName: "seekForwardButton"
            visible: !row.player.inputs.isLive
            diameter: row.buttonSize
            iconName: "forward_10"
            tooltip: qsTr("Forward 10s")
            onClicked: {
                row.player.handleUserActivity()
                row.player.transport.seekForward()
            }
        }
    }

    Item {
        objectName: "nextPlace"
        anchors.right: parent.right
        width: row.buttonSize
        height: row.buttonSize

        NavButton {
            objectName: "nextButton"
            visible: row.player.inputs.hasChannels && row.player.hasNext
            diameter: row.buttonSize
            iconName: "skip_next"
            tooltip: row.player.inputs.isLive ? qsTr("Next Channel") : qsTr("Next Episode")
            onClicked: {
                row.player.handleUserActivity()
                row.player.goNext()
            }
        }
    }
}
