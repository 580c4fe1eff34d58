import QtQuick
import Tavrin

// The order of channels in the lists.
ChoiceList {
    required property SettingsScreenState settings

    objectName: "sortOrderSheet"
    current: settings.sortOrder
    onChosen: value => settings.chooseSortOrder(value)
    options: [
        { label: qsTr("Default (Provider Order)"), value: "default" },
        { label: qsTr("Name (A → Z)"), value: "name_asc" },
        { label: qsTr("Name (Z → A)"), value: "name_desc" },
        { label: qsTr("Newest First"), value: "added_desc" },
        { label: qsTr("Oldest First"), value: "added_asc" }
    ]
}
