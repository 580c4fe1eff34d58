pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Tavrin

// The item level as a list of channel rows (live channels, recently viewed channels).
Item {
    id: channelList

    required property PlaylistScreenState browser
    // Off while another view shows the items: no rows are made for a hidden list.
    property bool shown: true

    // Up from the first row.
    signal leaveUp

    // A new body: the keys start on the row the user came back from, else on the first.
    function takeFocus() {
        channelList.focusRow(channelList.browser.returnRow())
    }

    // Back from the column beside: the row that had the keys before.
    function resumeFocus() {
        channelList.focusRow(Math.max(0, itemList.currentIndex))
    }

    function focusRow(row) {
        if (itemList.count === 0)
            return
        itemList.currentIndex = Math.min(row, itemList.count - 1)
        itemList.positionViewAtIndex(itemList.currentIndex, ListView.Contain)
        itemList.forceActiveFocus()
    }

    Label {
        objectName: "emptyText"
        textFormat: Text.PlainText
        anchors.fill: parent
        anchors.margins: 24
        visible: channelList.shown && itemList.count === 0
        text: channelList.browser.itemsEmptyText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        color: Theme.dimmedText
    }

    ListView {
        id: itemList

        objectName: "itemList"
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        model: channelList.shown ? channelList.browser.itemsModel : null
        keyNavigationEnabled: true
        reuseItems: true
        Keys.onPressed: event => {
            const row = ListPaging.target(event.key, currentIndex, count, Math.floor(height / 52))
            if (row < 0)
                return
            currentIndex = row
            positionViewAtIndex(row, ListView.Contain)
            event.accepted = true
        }
        Keys.onUpPressed: event => {
            if (currentIndex === 0) channelList.leaveUp()
            else event.accepted = false
        }

        property string listId: channelList.browser.itemsListId
        onListIdChanged: positionViewAtBeginning()

        delegate: ChannelRow {
            required property int index
            required property var model

            objectName: "channelRow_" + index
            width: ListView.view.width
            name: model.name
            logo: model.logo
            favorite: model.favorite
            subtitle: model.category.length > 0 ? model.category : qsTr("General")
            selected: !!model.url && model.url === channelList.browser.preview.itemUrl
            onClicked: {
                // The keys follow the pointer: a later Return plays this row, not the one
                // focused before the click.
                channelList.focusRow(index)
                channelList.browser.clickItem(index)
            }
            onActivated: channelList.browser.activateItem(index)
            onStarClicked: channelList.browser.toggleFavoriteAt(index)
        }
    }
}
