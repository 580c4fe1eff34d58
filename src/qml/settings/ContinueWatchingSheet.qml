import QtQuick
import Tavrin

// Whether the browser pins the continue-watching row.
SwitchRow {
    required property SettingsScreenState settings

    objectName: "continueWatchingSheet"
    title: qsTr("Show Continue Watching")
    explanation: qsTr("Show Continue Watching pinned at the top of Movies/Series.")
    isOn: settings.continueWatching
    onToggledTo: value => settings.chooseContinueWatching(value)
}
