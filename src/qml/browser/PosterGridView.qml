pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Tavrin

// The item level as a grid of posters (movies, series, what is partway watched).
Item {
    id: posterGrid

    required property PlaylistScreenState browser
    // Off while another view shows the items: no tiles are made for a hidden grid.
    property bool shown: true
    readonly property real tileMaxWidth: 98
    readonly property real tileGap: 8
    readonly property real tileAspect: 0.62

    // Up from the first line of tiles.
    signal leaveUp

    // A new body: the keys start on the tile the user came back from, else on the first.
    function takeFocus() {
        posterGrid.focusTile(posterGrid.browser.returnRow())
    }

    // Back from the column beside: the tile that had the keys before.
    function resumeFocus() {
        posterGrid.focusTile(Math.max(0, grid.currentIndex))
    }

    function focusTile(tile) {
        if (grid.count === 0)
            return
        grid.currentIndex = Math.min(tile, grid.count - 1)
        grid.positionViewAtIndex(grid.currentIndex, GridView.Contain)
        grid.forceActiveFocus()
    }

    Label {
        objectName: "emptyText"
        textFormat: Text.PlainText
        anchors.fill: parent
        anchors.margins: 24
        visible: posterGrid.shown && grid.count === 0
        text: posterGrid.browser.itemsEmptyText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        color: Theme.dimmedText
    }

    GridView {
        id: grid

        objectName: "itemGrid"
        readonly property int columns: Math.max(1, Math.ceil((width + posterGrid.tileGap) / (posterGrid.tileMaxWidth + posterGrid.tileGap)))
        readonly property real tileWidth: (width - posterGrid.tileGap * (columns - 1)) / columns

        anchors.fill: parent
        anchors.margins: 8
        clip: true
        cellWidth: width / columns
        cellHeight: tileWidth / posterGrid.tileAspect + posterGrid.tileGap
        model: posterGrid.shown ? posterGrid.browser.itemsModel : null
        keyNavigationEnabled: true
        reuseItems: true
        Keys.onPressed: event => {
            const tile = ListPaging.target(event.key, currentIndex, count,
                                           columns * Math.floor(height / cellHeight))
            if (tile < 0)
                return
            currentIndex = tile
            positionViewAtIndex(tile, GridView.Contain)
            event.accepted = true
        }
        Keys.onUpPressed: event => {
            if (currentIndex < columns) posterGrid.leaveUp()
            else event.accepted = false
        }

        property string listId: posterGrid.browser.itemsListId
        onListIdChanged: positionViewAtBeginning()

        delegate: Item {
            id: cell

            required property int index
            required property string name
            required property string logo
            required property bool favorite
            required property int episodeCount
            required property real progress

            width: grid.cellWidth
            height: grid.cellHeight

            PosterTile {
                objectName: "tile_" + cell.index
                anchors.centerIn: parent
                width: grid.tileWidth
                height: grid.tileWidth / posterGrid.tileAspect
                focus: cell.GridView.isCurrentItem
                name: cell.name
                logo: cell.logo
                showStar: posterGrid.browser.itemsView === "movieGrid"
                favorite: cell.favorite
                badge: posterGrid.browser.itemsView === "seriesGrid" ? posterGrid.browser.seriesBadge(cell.episodeCount) : ""
                progress: posterGrid.browser.itemsView === "continueGrid" ? cell.progress : -1
                onClicked: {
                    // The keys follow the pointer, also when the tile opens a page over this one.
                    posterGrid.focusTile(cell.index)
                    posterGrid.browser.activateItem(cell.index)
                }
                onStarClicked: posterGrid.browser.toggleFavoriteAt(cell.index)
            }
        }
    }
}
