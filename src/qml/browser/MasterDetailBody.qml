pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The side-by-side body of a window wider than high: the categories with the shown one
// marked, a divider and that category's items (on the live tab a 320-wide channel column, the
// preview column beside it belongs to the page). The arrow towards the items moves onto them,
// the arrow back onto the categories.
RowLayout {
    id: masterDetail

    required property PlaylistScreenState browser
    readonly property bool grid: browser.itemsView === "movieGrid" || browser.itemsView === "seriesGrid"
                                 || browser.itemsView === "continueGrid"

    // The items column makes its rows one event after the categories': opening the page is
    // then two short pieces of work instead of one long freeze.
    property bool itemsDue: false
    // The items were to take the keys before their rows were made.
    property bool itemsFocusDue: false

    // Up from the first row of either column.
    signal leaveUp

    function takeFocus() {
        // A category chosen with the keys keeps them: its items show beside, and the arrow
        // towards them is the way in, whose first stop is a row (never its star).
        if (categories.hasKeys)
            categories.focusMarkedRow()
        else if (masterDetail.browser.navLevel !== "items")
            categories.takeFocus()
        else if (!masterDetail.itemsDue)
            masterDetail.itemsFocusDue = true
        else if (masterDetail.grid)
            posterGrid.takeFocus()
        else
            channelList.takeFocus()
    }

    // Across the columns the keys land where they were: on the items' row, on the shown category.
    function focusItems() {
        if (masterDetail.grid)
            posterGrid.resumeFocus()
        else
            channelList.resumeFocus()
    }

    spacing: 0

    // A timer of the body, so that a body replaced meanwhile never gets the call.
    Timer {
        running: true
        interval: 0
        onTriggered: {
            masterDetail.itemsDue = true
            if (masterDetail.itemsFocusDue)
                masterDetail.takeFocus()
        }
    }

    CategoryPage {
        id: categories

        objectName: "masterCategories"
        Layout.preferredWidth: 260
        Layout.fillHeight: true
        browser: masterDetail.browser
        onLeaveUp: masterDetail.leaveUp()
        Keys.onRightPressed: event => {
            if (masterDetail.LayoutMirroring.enabled) { event.accepted = false; return }
            masterDetail.focusItems()
        }
        Keys.onLeftPressed: event => {
            if (!masterDetail.LayoutMirroring.enabled) { event.accepted = false; return }
            masterDetail.focusItems()
        }
    }

    Rectangle {
        Layout.preferredWidth: 1
        Layout.fillHeight: true
        color: Qt.rgba(1, 1, 1, 0.12)
    }

    Item {
        Layout.fillHeight: true
        Layout.fillWidth: !masterDetail.browser.showsPreviewColumn
        Layout.preferredWidth: masterDetail.browser.showsPreviewColumn ? 320 : -1
        Keys.onLeftPressed: event => {
            if (masterDetail.LayoutMirroring.enabled) { event.accepted = false; return }
            categories.focusMarkedRow()
        }
        Keys.onRightPressed: event => {
            if (!masterDetail.LayoutMirroring.enabled) { event.accepted = false; return }
            categories.focusMarkedRow()
        }

        ChannelListView {
            id: channelList

            anchors.fill: parent
            // Not from `visible`: a page covered by the player is invisible too, and its rows
            // must stay as they were.
            visible: !masterDetail.grid
            shown: !masterDetail.grid && masterDetail.itemsDue
            browser: masterDetail.browser
            onLeaveUp: masterDetail.leaveUp()
        }

        PosterGridView {
            id: posterGrid

            anchors.fill: parent
            visible: masterDetail.grid
            shown: masterDetail.grid && masterDetail.itemsDue
            browser: masterDetail.browser
            onLeaveUp: masterDetail.leaveUp()
        }
    }
}
