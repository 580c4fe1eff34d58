import QtQuick
import Tavrin

// How the player decodes video.
ChoiceList {
    required property SettingsScreenState settings

    objectName: "decodingModeSheet"
    current: settings.decodingMode
    onChosen: value => settings.chooseDecodingMode(value)
    options: [
        { label: qsTr("Automatic"), value: "auto" },
        { label: qsTr("Hardware"), value: "hardware" },
        { label: qsTr("Software"), value: "software" }
    ]
}
