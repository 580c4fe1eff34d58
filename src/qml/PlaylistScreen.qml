import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The bodies come from a Loader, and Qt 6.4's Loader cannot create components bound to this
// file (pragma ComponentBehavior: Bound), so they reach the page's ids as unbound components do.
// qmllint disable unqualified

// The playlist browser's page: the header, the body of the current level (from qml/browser/)
// and the sort sheet. Everything it shows comes from PlaylistScreenState.
Page {
    id: page

    objectName: "playlistScreen"

    required property var playlistId
    required property string playlistName
    required property string contentType
    required property var channels
    property var initialItem

    readonly property alias screenState: browser
    // A new body (level, tab, category, season or order) puts the keyboard on its first row.
    readonly property string bodyKey: browser.navLevel + "|" + browser.activeTab + "|" + browser.itemsListId + "|" + browser.sortOrder

    // Qt 6.4's qmllint takes Qt.callLater for a property.
    onBodyKeyChanged: Qt.callLater(page.focusBody) // qmllint disable type

    function goBack() {
        if (browser.requestBack() && page.StackView.view)
            page.StackView.view.pop()
    }

    function focusBody() {
        if (browser.searchOpen)
            return
        // Every body offers takeFocus(); the loader only knows its item as a QObject.
        const view = bodyLoader.item
        if (view && view.takeFocus) // qmllint disable type
            view.takeFocus() // qmllint disable type
    }

    // Up from the first row of the body goes back to the header.
    function leaveBodyUp() {
        if (browser.searchOpen)
            browserHeader.focusSearchField()
        else
            browserHeader.focusTabs()
    }

    function openPlayer(inputs) {
        if (!page.StackView.view)
            return
        page.StackView.view.push(Qt.resolvedUrl("PlayerScreen.qml"), inputs)
    }

    function openMovieDetails(item) {
        if (!page.StackView.view)
            return
        page.StackView.view.push(Qt.resolvedUrl("MovieDetailScreen.qml"), {
            item: item,
            playlistId: page.playlistId,
            playAction: () => browser.playEntry(item)
        })
    }

    StackView.onActivated: {
        browser.pageShown()
        focusBody()
    }

    Keys.onEscapePressed: goBack()
    Keys.onBackPressed: goBack()

    background: Rectangle { color: Theme.background }

    PlaylistScreenState {
        id: browser

        playlistId: page.playlistId
        playlistName: page.playlistName
        contentType: page.contentType
        channels: page.channels // qmllint disable type
        initialItem: page.initialItem
        onPlayerRequested: inputs => page.openPlayer(inputs)
        onMovieDetailsRequested: item => page.openMovieDetails(item)
        onMessageRequested: text => snackbar.show(text, 3000)
    }

    Component.onCompleted: browser.start()

    header: BrowserHeader {
        id: browserHeader

        browser: page.screenState
        playlistName: page.playlistName
        onBackRequested: page.goBack()
        onSortRequested: sortSheet.open()
        onBodyFocusRequested: page.focusBody()
    }

    Loader {
        id: bodyLoader

        objectName: "body"
        anchors.fill: parent
        sourceComponent: browser.series.loadingEpisodes || browser.indexing ? loadingBody
                       : browser.navLevel === "categories" ? categoryBody
                       : browser.navLevel === "episodes" ? episodesBody
                       : browser.itemsView === "movieGrid" || browser.itemsView === "seriesGrid"
                         || browser.itemsView === "continueGrid" ? gridBody : listBody
        onLoaded: Qt.callLater(page.focusBody) // qmllint disable type
    }

    Component {
        id: loadingBody

        ColumnLayout {
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: true
            }
            Label {
                objectName: "loadingEpisodesText"
                visible: browser.series.loadingEpisodes
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Loading episodes...")
                color: Theme.dimmedText
            }
        }
    }

    Component {
        id: categoryBody

        CategoryPage {
            browser: page.screenState
            onLeaveUp: page.leaveBodyUp()
        }
    }

    Component {
        id: listBody

        ChannelListView {
            browser: page.screenState
            onLeaveUp: page.leaveBodyUp()
        }
    }

    Component {
        id: gridBody

        PosterGridView {
            browser: page.screenState
            onLeaveUp: page.leaveBodyUp()
        }
    }

    Component {
        id: episodesBody

        EpisodesPage {
            browser: page.screenState
            onLeaveUp: page.leaveBodyUp()
        }
    }

    SortSheet {
        id: sortSheet

        browser: page.screenState
        width: page.width
        onClosed: page.focusBody()
    }

    ToolTip {
        id: snackbar

        objectName: "snackbar"
        x: (page.width - width) / 2
        y: page.height - height - 24
    }
}
