pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The bottom sheet of sort orders; the chosen one carries a check.
Drawer {
    id: sortSheet

    required property PlaylistScreenState browser

    objectName: "sortSheet"
    edge: Qt.BottomEdge
    height: sortColumn.implicitHeight + 24
    onOpened: {
        sortList.currentIndex = Math.max(0, sortSheet.browser.sortOrders.indexOf(sortSheet.browser.sortOrder)) // qmllint disable type
        sortList.forceActiveFocus()
    }

    background: Rectangle {
        color: Theme.surface
        radius: 16
    }

    ColumnLayout {
        id: sortColumn

        anchors.fill: parent
        anchors.margins: 12

        Label {
            textFormat: Text.PlainText
            Layout.margins: 8
            text: qsTr("Channels Sort Order")
            font.bold: true
            font.pixelSize: 16
            color: "white"
        }

        ListView {
            id: sortList

            objectName: "sortList"
            Layout.fillWidth: true
            implicitHeight: contentHeight
            model: sortSheet.browser.sortOrders
            keyNavigationEnabled: true
            Keys.onEscapePressed: sortSheet.close()

            delegate: ItemDelegate {
                id: sortRow

                required property string modelData

                objectName: "sortOption_" + modelData
                width: ListView.view.width
                highlighted: ListView.isCurrentItem && sortList.activeFocus
                onClicked: {
                    sortSheet.browser.chooseSortOrder(modelData)
                    sortSheet.close()
                }
                Keys.onReturnPressed: sortRow.clicked()
                Keys.onEnterPressed: sortRow.clicked()
                Keys.onSelectPressed: sortRow.clicked()

                contentItem: RowLayout {
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: sortSheet.browser.sortCaption(sortRow.modelData)
                        color: "white"
                    }
                    MaterialIcon {
                        visible: sortSheet.browser.sortOrder === sortRow.modelData
                        name: "check"
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
