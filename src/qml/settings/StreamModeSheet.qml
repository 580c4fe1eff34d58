import QtQuick
import Tavrin

// How the player buffers streams.
ChoiceList {
    required property SettingsScreenState settings

    objectName: "streamModeSheet"
    current: settings.streamMode
    onChosen: value => settings.chooseStreamMode(value)
    options: [
        { label: qsTr("Automatic (Balanced)"), value: "balanced" },
        { label: qsTr("Low Latency"), value: "lowLatency" },
        { label: qsTr("Maximum Stability"), value: "stability" }
    ]
}
