import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// Whether subtitles show by themselves and, if so, their size, colour and background.
ColumnLayout {
    id: sheet

    required property SettingsScreenState settings

    component Heading: ColumnLayout {
        required property string text

        Layout.fillWidth: true
        Layout.topMargin: 6

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: parent.text
            font.bold: true
            font.pointSize: 10
            color: "white"
            horizontalAlignment: Text.AlignLeft
        }
    }

    objectName: "subtitleSheet"
    spacing: 2

    SwitchRow {
        objectName: "subtitlesSwitch"
        Layout.fillWidth: true
        title: qsTr("Auto-enable subtitles")
        explanation: qsTr("Display subtitles automatically when playing videos")
        isOn: sheet.settings.subtitlesEnabled
        onToggledTo: value => sheet.settings.chooseSubtitlesEnabled(value)
    }

    ColumnLayout {
        objectName: "subtitleStyle"
        Layout.fillWidth: true
        visible: sheet.settings.subtitlesEnabled
        spacing: 2

        Heading { text: qsTr("Subtitle Font Size:") }

        ChoiceList {
            Layout.fillWidth: true
            current: sheet.settings.subtitleSize
            onChosen: value => sheet.settings.chooseSubtitleSize(value)
            options: [
                { label: qsTr("Small (14)"), value: 14 },
                { label: qsTr("Medium (18)"), value: 18 },
                { label: qsTr("Large (24)"), value: 24 }
            ]
        }

        Heading { text: qsTr("Subtitle Font Color:") }

        ChoiceList {
            Layout.fillWidth: true
            current: sheet.settings.subtitleColor
            onChosen: value => sheet.settings.chooseSubtitleColor(value)
            options: [
                { label: qsTr("White"), value: "FFFFFFFF" },
                { label: qsTr("Yellow"), value: "FFFFFF00" },
                { label: qsTr("Green"), value: "FF00FF00" }
            ]
        }

        Heading { text: qsTr("Subtitle Background:") }

        ChoiceList {
            Layout.fillWidth: true
            current: sheet.settings.subtitleBackground
            onChosen: value => sheet.settings.chooseSubtitleBackground(value)
            options: [
                { label: qsTr("None (Transparent)"), value: "00000000" },
                { label: qsTr("Light Background"), value: "77000000" },
                { label: qsTr("Dark Background"), value: "CC000000" }
            ]
        }
    }
}
