import QtQuick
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

    // What had the keyboard when the player, a details page or the sort sheet covered the
    // body, and which body that was: coming back to the same body puts the keyboard there again.
    property Item focusBeforeCover: null
    property string bodyKeyBeforeCover
    // Back on top, but not shown yet (below).
    property bool comingBackDue: false
    property SortSheet sortSheet: null

    // Qt 6.4's qmllint takes Qt.callLater for a property.
    onBodyKeyChanged: Qt.callLater(page.focusBody) // qmllint disable type

    function goBack() {
        if (browser.requestBack() && page.StackView.view)
            page.StackView.view.pop()
    }

    // A new body takes the keys, unless the user is typing a search.
    function focusBody() {
        if (!browser.searchOpen)
            page.moveFocusToBody()
    }

    function moveFocusToBody() {
        // Every body offers takeFocus(); the loader only knows its item as a QObject.
        const view = bodyLoader.item
        if (view && view.takeFocus) // qmllint disable type
            view.takeFocus() // qmllint disable type
    }

    function rememberFocus() {
        page.focusBeforeCover = page.Window.activeFocusItem
        page.bodyKeyBeforeCover = page.bodyKey
    }

    function restoreFocus() {
        const item = page.focusBeforeCover
        page.focusBeforeCover = null
        if (item && item.visible && page.bodyKeyBeforeCover === page.bodyKey)
            item.forceActiveFocus()
        else
            page.focusBody()
    }

    // Up from the first row of the body goes back to the header.
    function leaveBodyUp() {
        browserHeader.takeFocusFromBelow()
    }

    // Made when first asked for: opening the page does not pay for a sheet it rarely shows.
    function openSortSheet() {
        if (!page.sortSheet)
            page.sortSheet = sortSheetComponent.createObject(page)
        page.sortSheet.open()
    }

    function openPlayer(inputs) {
        if (!page.StackView.view)
            return
        page.rememberFocus()
        page.StackView.view.push(Qt.resolvedUrl("PlayerScreen.qml"), inputs)
    }

    function openMovieDetails(item) {
        if (!page.StackView.view)
            return
        page.rememberFocus()
        page.StackView.view.push(Qt.resolvedUrl("MovieDetailScreen.qml"), {
            item: item,
            playlistId: page.playlistId,
            playAction: () => browser.playEntry(item)
        })
    }

    function comeBack() {
        browser.pageShown()
        page.restoreFocus()
    }

    // As soon as the page comes back, not once its transition ended: keys pressed meanwhile
    // must not be overridden.
    StackView.onActivating: {
        if (page.visible)
            page.comeBack()
        else
            page.comingBackDue = true
    }
    // A page that stayed covered until its cover had come in fully was hidden, and is shown
    // again only after it is activated: until then every row looks hidden, and the keys would
    // go to the first. It takes no keys while hidden.
    onVisibleChanged: {
        if (page.visible && page.comingBackDue) {
            page.comingBackDue = false
            page.comeBack()
        }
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

    Component.onCompleted: {
        browser.viewSize = Qt.size(width, height)
        browser.start()
    }

    header: BrowserHeader {
        id: browserHeader

        browser: page.screenState
        playlistName: page.playlistName
        onBackRequested: page.goBack()
        onSortRequested: {
            page.rememberFocus()
            page.openSortSheet()
        }
        onBodyFocusRequested: page.moveFocusToBody()
    }

    // The page's size decides between the side-by-side and the level-by-level layout.
    onWidthChanged: browser.viewSize = Qt.size(width, height)
    onHeightChanged: browser.viewSize = Qt.size(width, height)

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        // A hidden page lays its content out as if it had no header. The body keeps its height
        // meanwhile: a list scrolled to its end would otherwise be cut back to fit a taller view
        // and come back scrolled elsewhere.
        height: parent.height - (browserHeader.visible ? 0 : browserHeader.height)
        spacing: 0

        Loader {
            id: bodyLoader

            objectName: "body"
            Layout.fillHeight: true
            Layout.fillWidth: !browser.showsPreviewColumn
            Layout.preferredWidth: browser.showsPreviewColumn ? 260 + 1 + 320 : -1
            sourceComponent: browser.series.loadingEpisodes || browser.indexing ? loadingBody
                           : browser.useMasterDetailLayout ? masterDetailBody
                           : browser.navLevel === "categories" ? categoryBody
                           : browser.navLevel === "episodes" ? episodesBody
                           : browser.itemsView === "movieGrid" || browser.itemsView === "seriesGrid"
                             || browser.itemsView === "continueGrid" ? gridBody : listBody
            onLoaded: Qt.callLater(page.focusBody) // qmllint disable type
        }

        Rectangle {
            Layout.preferredWidth: browser.showsPreviewColumn ? 1 : 0
            Layout.fillHeight: true
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        // The preview column stays in the scene with its surface through every level and
        // layout; where it is not shown its slot is closed to no width.
        Item {
            Layout.fillHeight: true
            Layout.fillWidth: browser.showsPreviewColumn
            Layout.preferredWidth: 0
            clip: true

            LivePreviewPane {
                width: Math.max(parent.width, 160)
                height: parent.height
                browser: page.screenState
            }
        }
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
                textFormat: Text.PlainText
                visible: browser.series.loadingEpisodes
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Loading episodes...")
                color: Theme.dimmedText
            }
        }
    }

    Component {
        id: masterDetailBody

        MasterDetailBody {
            browser: page.screenState
            onLeaveUp: page.leaveBodyUp()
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

    Component {
        id: sortSheetComponent

        SortSheet {
            browser: page.screenState
            width: page.width
            onClosed: page.restoreFocus()
        }
    }

    ToolTip {
        id: snackbar

        objectName: "snackbar"
        x: (page.width - width) / 2
        y: page.height - height - 24
    }
}
