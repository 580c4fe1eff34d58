import QtQuick
import Tavrin

// Which kinds of content the dashboard offers.
ChoiceList {
    required property SettingsScreenState settings

    objectName: "contentFilterSheet"
    current: settings.contentFilter
    onChosen: value => settings.chooseContentFilter(value)
    options: [
        { label: qsTr("All"), value: "all" },
        { label: qsTr("Live TV Only"), value: "live" },
        { label: qsTr("Movies Only"), value: "movie" },
        { label: qsTr("Series Only"), value: "series" }
    ]
}
