import QtQuick
import Tavrin

// Whether the announcement check runs while the application is not open.
SwitchRow {
    required property SettingsScreenState settings

    objectName: "backgroundNotificationsSheet"
    title: qsTr("Background Notifications")
    explanation: qsTr("Periodically check for new announcements and show a notification, even while the app is in the background.")
    isOn: settings.backgroundNotifications
    onToggledTo: value => settings.chooseBackgroundNotifications(value)
}
