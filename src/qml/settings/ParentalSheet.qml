import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The parental lock's switch and, while it is on, changing its PIN. The switch moves only
// when a PIN flow succeeds.
ColumnLayout {
    id: sheet

    required property SettingsScreenState settings

    objectName: "parentalSheet"
    spacing: 2

    SwitchRow {
        objectName: "parentalSwitch"
        Layout.fillWidth: true
        title: qsTr("Enable Parental Lock")
        explanation: qsTr("Protect sensitive content with a PIN code")
        isOn: sheet.settings.parentalEnabled
        onToggledTo: sheet.settings.toggleParentalLock()
    }

    ItemDelegate {
        objectName: "changePinRow"
        Layout.fillWidth: true
        visible: sheet.settings.parentalEnabled
        text: qsTr("Change PIN Code")
        onClicked: sheet.settings.changePin()
        contentItem: Row {
            spacing: 12

            MaterialIcon {
                name: "lock_reset"
                size: 20
                color: Theme.primary
            }

            Label {
                textFormat: Text.PlainText
                text: qsTr("Change PIN Code")
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
