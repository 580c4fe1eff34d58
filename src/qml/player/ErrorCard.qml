import QtQuick
import QtQuick.Controls.Material
import Tavrin

// What the page shows once recovery gave up: the kind of failure and a Retry button. It takes
// the pointer, except over an open channel drawer, which keeps it (as it keeps the keys), so
// another channel can still be picked from the drawer after this one failed.
Rectangle {
    id: card

    required property PlayerScreenState player

    signal retried()

    objectName: "errorCard"
    visible: card.player.session.hasFailed
    color: Qt.rgba(0, 0, 0, 0.87)

    MouseArea {
        anchors.fill: parent
        enabled: !card.player.drawer.open
        onPressed: card.player.handleUserActivity()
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
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.player.session.errorTitle
            color: "white"
            font.pixelSize: 20
            font.bold: true
            wrapMode: Text.WordWrap
        }

        Label {
            objectName: "errorExplanation"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.player.session.errorExplanation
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
            Keys.onSelectPressed: clicked()
            background: Rectangle {
                radius: 10
                color: retryButton.visualFocus ? Qt.lighter(Theme.primary, 1.4) : Theme.primary
            }
            onClicked: {
                card.player.retry()
                card.retried()
            }
        }
    }
}
