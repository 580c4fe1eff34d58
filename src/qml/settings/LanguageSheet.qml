import QtQuick
import Tavrin

// The interface language; "System language" follows the desktop.
ChoiceList {
    required property SettingsScreenState settings

    objectName: "languageSheet"
    current: settings.selectedLanguage
    onChosen: value => settings.chooseLanguage(value)
    options: [
        { label: qsTr("System language"), value: "" },
        { label: qsTr("Arabic"), value: "ar" },
        { label: qsTr("English"), value: "en" },
        { label: qsTr("German"), value: "de" }
    ]
}
