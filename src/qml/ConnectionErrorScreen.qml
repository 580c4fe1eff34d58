import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrin

Page {
    id: page

    objectName: "connectionErrorScreen"

    signal signedIn

    readonly property alias screenState: errorState

    background: Rectangle { color: Theme.background }

    ConnectionErrorScreenState {
        id: errorState

        onSignedIn: page.signedIn()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 440)
        spacing: 16

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "cloud_off"
            size: 64
            color: Theme.dimmedText
        }

        Label {
            objectName: "errorTitle"
            Layout.fillWidth: true
            text: qsTr("Couldn't connect")
            font.pixelSize: 18
            font.bold: true
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Label {
            Layout.fillWidth: true
            text: qsTr("There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.")
            font.pixelSize: 13
            lineHeight: 1.5
            color: Theme.dimmedText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        PrimaryButton {
            id: retryButton

            objectName: "retryButton"
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: qsTr("Retry")
            busy: errorState.busy
            focus: true
            onClicked: errorState.retry()
        }
    }
}
