import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// Clears the watch history kept on this device, by kind, after a confirmation.
ColumnLayout {
    id: sheet

    required property SettingsScreenState settings

    function confirm(kind) {
        confirmation.kind = kind
        confirmation.open()
    }

    objectName: "watchHistorySheet"
    spacing: 10

    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: qsTr("Delete watch history saved on this device.")
        font.pointSize: 10
        color: Theme.dimmedText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        ActionRow {
            objectName: "clearMoviesRow"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            accent: "#FF9800"
            symbol: "cleaning_services"
            label: qsTr("Clear Movies History")
            onClicked: sheet.confirm("movie")
        }

        ActionRow {
            objectName: "clearSeriesRow"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            accent: "#FF9800"
            symbol: "cleaning_services"
            label: qsTr("Clear Series History")
            onClicked: sheet.confirm("series")
        }
    }

    ActionRow {
        objectName: "clearAllRow"
        Layout.fillWidth: true
        accent: "#F44336"
        symbol: "delete"
        label: qsTr("Clear All History")
        onClicked: sheet.confirm("all")
    }

    ConfirmDialog {
        id: confirmation

        property string kind

        objectName: "clearHistoryDialog"
        title: qsTr("Confirm Deletion")
        confirmText: qsTr("Delete")
        question: kind === "movie" ? qsTr("Are you sure you want to clear Movies watch history?")
                : kind === "series" ? qsTr("Are you sure you want to clear Series watch history?")
                : qsTr("Are you sure you want to clear all watch history?")
        onAccepted: sheet.settings.clearHistory(kind)
    }
}
