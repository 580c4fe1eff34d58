pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The season chips of a series with two seasons or more.
RowLayout {
    id: seasonRow

    required property SeriesEpisodes series

    signal upRequested
    signal downRequested

    function takeFocus() {
        seasonBar.forceActiveFocus()
    }

    visible: series.seasons.length >= 2
    spacing: 8

    Label {
        textFormat: Text.PlainText
        text: qsTr("Season") + ":"
        color: Theme.dimmedText
    }

    ListView {
        id: seasonBar

        objectName: "seasonBar"
        Layout.fillWidth: true
        implicitHeight: 36
        orientation: ListView.Horizontal
        spacing: 6
        clip: true
        model: seasonRow.series.seasons
        keyNavigationEnabled: true
        currentIndex: Math.max(0, seasonRow.series.seasons.indexOf(seasonRow.series.selectedSeason)) // qmllint disable type
        Keys.onReturnPressed: seasonRow.series.selectSeason(seasonRow.series.seasons[currentIndex])
        Keys.onEnterPressed: seasonRow.series.selectSeason(seasonRow.series.seasons[currentIndex])
        Keys.onSelectPressed: seasonRow.series.selectSeason(seasonRow.series.seasons[currentIndex])
        Keys.onUpPressed: seasonRow.upRequested()
        Keys.onDownPressed: seasonRow.downRequested()

        delegate: AbstractButton {
            id: chip

            required property string modelData
            required property int index
            readonly property bool chosen: seasonRow.series.selectedSeason === modelData

            objectName: "seasonChip_" + modelData
            height: 32
            width: chipLabel.implicitWidth + 24
            focusPolicy: Qt.NoFocus
            onClicked: seasonRow.series.selectSeason(modelData)

            background: Rectangle {
                radius: 16
                color: chip.chosen ? Theme.primary : Qt.rgba(1, 1, 1, 0.08)
                border.width: seasonBar.activeFocus && seasonBar.currentIndex === chip.index ? 2 : 0
                border.color: "white"
                Behavior on color { ColorAnimation { duration: 200 } }
            }

            contentItem: Label {
                id: chipLabel

                textFormat: Text.PlainText
                text: qsTr("Season %1").arg(chip.modelData)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: chip.chosen ? "white" : Theme.dimmedText
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }
}
