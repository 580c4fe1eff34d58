import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The bottom edge: where the stream is, a bar to drag or click to another position, and the
// full-screen switch. A live source has nothing to scrub.
Item {
    id: transport

    required property PlayerScreenState player
    required property bool fullScreen

    signal fullScreenToggled()

    objectName: "transportBar"
    implicitHeight: 48

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12

        Label {
            objectName: "positionText"
            textFormat: Text.PlainText
            visible: transport.player.controls.seekable
            text: transport.player.controls.positionText
            color: "white"
            font.pixelSize: 14
        }

        Slider {
            id: seekBar

            objectName: "seekBar"
            Layout.fillWidth: true
            visible: transport.player.controls.seekable
            from: 0
            to: Math.max(transport.player.controls.duration, 1)
            focusPolicy: Qt.NoFocus
            Material.accent: Theme.primary
            // A press moves the handle to the pointer; the stream follows when it is let go.
            onPressedChanged: {
                transport.player.handleUserActivity()
                if (!pressed)
                    transport.player.transport.seekTo(value)
            }

            Binding on value {
                when: !seekBar.pressed
                value: transport.player.controls.position
            }
        }

        Label {
            objectName: "durationText"
            textFormat: Text.PlainText
            visible: transport.player.controls.seekable
            text: transport.player.controls.durationText
            color: "white"
            font.pixelSize: 14
        }

        Item {
            Layout.fillWidth: true
            visible: !transport.player.controls.seekable
        }

        ToolButton {
            objectName: "fullScreenButton"
            focusPolicy: Qt.NoFocus
            // Not once the bar has faded (and with it been disabled) under a resting pointer.
            ToolTip.visible: enabled && hovered
            ToolTip.text: transport.fullScreen ? qsTr("Exit full screen") : qsTr("Full screen")
            contentItem: MaterialIcon {
                name: transport.fullScreen ? "fullscreen_exit" : "fullscreen"
            }
            onClicked: {
                transport.player.handleUserActivity()
                transport.fullScreenToggled()
            }
        }
    }
}
