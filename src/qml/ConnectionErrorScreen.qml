import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

Page {
    id: page

    objectName: "connectionErrorScreen"

    signal signedIn

    readonly property alias screenState: errorState

    background: Rectangle { color: Theme.background }

    // Keyboard and remote users can only retry from the button.
    StackView.onActivated: retryButton.forceActiveFocus()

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
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTr("Couldn't connect")
            font.pixelSize: 18
            font.bold: true
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTr("There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.")
            font.pixelSize: 13
            lineHeight: 1.5
            color: Theme.dimmedText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Label {
            objectName: "keychainProblem"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: errorState.keychainUnavailable
            text: errorState.keychainReadFailed
                  ? qsTr("The system keychain answered with an error, so this device cannot stay signed in. Check that the keychain service works, then try again.")
                  : qsTr("The system keychain is locked or missing, so this device cannot stay signed in. Unlock the keychain or install a Secret Service such as GNOME Keyring, then try again.")
            font.pixelSize: 13
            lineHeight: 1.5
            color: Theme.error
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
