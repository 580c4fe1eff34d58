pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The category page: the pinned rows, then one row per category with its number of entries.
Item {
    id: categoryPage

    required property PlaylistScreenState browser
    // Whether a category row has the keys.
    readonly property bool hasKeys: categoryList.activeFocus

    // Up from the first row.
    signal leaveUp

    // A new body: the keys start on the category the user came back from, else on the first.
    function takeFocus() {
        categoryPage.focusRow(categoryPage.browser.returnRow())
    }

    // The arrow from the items beside: the category they show.
    function focusMarkedRow() {
        categoryPage.focusRow(Math.max(0, categoryPage.browser.categoryModel.markedRow()))
    }

    function focusRow(row) {
        if (categoryList.count === 0)
            return
        categoryList.currentIndex = Math.min(row, categoryList.count - 1)
        categoryList.positionViewAtIndex(categoryList.currentIndex, ListView.Contain)
        categoryList.forceActiveFocus()
    }

    Label {
        objectName: "emptyText"
        textFormat: Text.PlainText
        anchors.fill: parent
        anchors.margins: 24
        visible: categoryList.count === 0
        text: categoryPage.browser.emptyText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.dimmedText
    }

    ListView {
        id: categoryList

        objectName: "categoryList"
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        spacing: 4
        model: categoryPage.browser.categoryModel
        keyNavigationEnabled: true
        Keys.onPressed: event => {
            const row = ListPaging.target(event.key, currentIndex, count, Math.floor(height / 60))
            if (row < 0)
                return
            currentIndex = row
            positionViewAtIndex(row, ListView.Contain)
            event.accepted = true
        }
        Keys.onUpPressed: event => {
            if (currentIndex === 0) categoryPage.leaveUp()
            else event.accepted = false
        }

        delegate: ItemDelegate {
            id: categoryRow

            required property int index
            required property string key
            required property string label
            required property string iconName
            required property color tint
            required property int count
            required property bool pinned
            required property bool marked

            objectName: "categoryRow_" + key
            width: ListView.view.width
            implicitHeight: 56
            onClicked: {
                // The keys follow the pointer: a later Return acts on this row.
                categoryPage.focusRow(index)
                categoryPage.browser.chooseCategoryAt(index)
            }
            Keys.onReturnPressed: categoryPage.browser.chooseCategoryAt(index)
            Keys.onEnterPressed: categoryPage.browser.chooseCategoryAt(index)
            Keys.onSelectPressed: categoryPage.browser.chooseCategoryAt(index)

            background: Rectangle {
                radius: 10
                readonly property color markColor: categoryRow.pinned ? categoryRow.tint : Theme.primary
                color: categoryRow.marked ? Qt.rgba(markColor.r, markColor.g, markColor.b, 0.12)
                     : categoryRow.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                border.color: categoryRow.activeFocus ? Theme.primary : "transparent"
                border.width: 2
            }

            contentItem: RowLayout {
                spacing: 12

                MaterialIcon {
                    name: categoryRow.iconName
                    color: categoryRow.tint
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: categoryRow.label
                        // At the row's start in either direction, whatever the letters of the text.
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        font.bold: true
                        color: !categoryRow.marked ? "white"
                             : categoryRow.pinned ? categoryRow.tint : Theme.primary
                    }

                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: qsTr("Browse Folder")
                        font.pixelSize: 11
                        color: Theme.dimmedText
                    }
                }

                Rectangle {
                    objectName: "countChip"
                    visible: categoryRow.count >= 0
                    radius: 8
                    color: Qt.rgba(1, 1, 1, 0.08)
                    implicitWidth: countLabel.implicitWidth + 12
                    implicitHeight: countLabel.implicitHeight + 4

                    Label {
                        id: countLabel

                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: categoryRow.count
                        font.pixelSize: 11
                        color: Theme.dimmedText
                    }
                }
            }
        }
    }
}
