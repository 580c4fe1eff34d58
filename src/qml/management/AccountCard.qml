import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// What another device needs to reach the web control panel: the device's credentials, the
// panel's address and a QR code with a short-lived sign-in link.
Rectangle {
    id: card

    required property PlaylistsManagementScreenState management

    component ValueRow: RowLayout {
        id: valueRow

        required property string label
        required property string value
        property color valueColor: "white"
        property bool link: false

        Layout.fillWidth: true

        Label {
            textFormat: Text.PlainText
            text: valueRow.label
            color: Theme.dimmedText
        }

        TextEdit {
            objectName: "value"
            Layout.fillWidth: true
            text: valueRow.value.length > 0 ? valueRow.value : "—"
            readOnly: true
            selectByMouse: true
            color: valueRow.valueColor
            font.bold: !valueRow.link
            font.underline: valueRow.link
            font.pointSize: valueRow.link ? 9 : 11
            wrapMode: TextEdit.Wrap
            horizontalAlignment: Text.AlignRight
            LayoutMirroring.enabled: false
        }
    }

    objectName: "accountCard"
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: Theme.surface

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            MaterialIcon {
                name: "language"
                size: 20
                color: Theme.primary
            }

            Label {
                objectName: "accountTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: "Account & Playlists Management"
                font.pointSize: 15
                font.bold: true
                color: "white"
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        ValueRow {
            objectName: "deviceIdRow"
            label: qsTr("Device ID") + ":"
            value: card.management.deviceId
        }

        ValueRow {
            objectName: "passwordRow"
            label: qsTr("Password") + ":"
            value: card.management.password
            valueColor: "#4CAF50"
        }

        ValueRow {
            objectName: "panelRow"
            label: "Control Panel URL:"
            value: card.management.panelUrl
            valueColor: Theme.primary
            link: true
        }

        RowLayout {
            id: qrCaption

            Layout.alignment: Qt.AlignHCenter

            Label {
                textFormat: Text.PlainText
                Layout.maximumWidth: column.width - refreshQrButton.implicitWidth - qrCaption.spacing
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: "Scan QR to access the Web Control Panel:"
                font.pointSize: 10
                color: "white"
            }

            ToolButton {
                id: refreshQrButton

                objectName: "refreshQrButton"
                enabled: !card.management.loginUrlLoading
                ToolTip.visible: hovered
                ToolTip.text: "Refresh QR code"
                onClicked: card.management.loadQrLoginUrl()
                contentItem: MaterialIcon {
                    name: "refresh"
                    size: 18
                    color: parent.enabled ? "white" : Qt.rgba(1, 1, 1, 0.3)
                }
            }
        }

        Rectangle {
            objectName: "qrBox"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 170
            implicitHeight: 170
            radius: 12
            color: "white"

            BusyIndicator {
                anchors.centerIn: parent
                implicitWidth: 32
                implicitHeight: 32
                visible: card.management.loginUrlLoading
                running: visible
                Material.accent: Theme.primary
            }

            QrCodeItem {
                objectName: "qrCode"
                anchors.centerIn: parent
                width: 150
                height: 150
                visible: !card.management.loginUrlLoading && card.management.loginUrl.length > 0
                text: card.management.loginUrl
            }

            MaterialIcon {
                objectName: "qrPlaceholder"
                anchors.centerIn: parent
                visible: !card.management.loginUrlLoading && card.management.loginUrl.length === 0
                name: "qr_code_2"
                size: 96
                color: "#424242"
            }
        }

        Label {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "صالح لمدة 5 دقائق فقط"
            font.pointSize: 9
            color: Theme.dimmedText
        }
    }
}
