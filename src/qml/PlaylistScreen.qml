import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The bodies come from a Loader, and Qt 6.4's Loader cannot create components bound to this
// file (pragma ComponentBehavior: Bound), so they and the delegates reach the page's ids as
// unbound components do.
// qmllint disable unqualified

// The playlist browser: header with tabs, sort and search, the path bar and the body of the
// current level. Everything it shows comes from PlaylistScreenState.
Page {
    id: page

    objectName: "playlistScreen"

    required property var playlistId
    required property string playlistName
    required property string contentType
    required property var channels
    property var initialItem

    readonly property alias screenState: browser
    readonly property real tileMaxWidth: 98
    readonly property real tileGap: 8
    readonly property real tileAspect: 0.62
    property bool playerOpen: false
    // A new body (level, tab, category, season or order) puts the keyboard on its first row.
    readonly property string bodyKey: browser.navLevel + "|" + browser.activeTab + "|" + browser.itemsListId + "|" + browser.sortOrder

    // Qt 6.4's qmllint takes Qt.callLater for a property.
    onBodyKeyChanged: Qt.callLater(page.focusBody) // qmllint disable type

    function tabCaption(key) {
        switch (key) {
        case "live": return "📺 " + qsTr("Live TV")
        case "movie": return "🎬 " + qsTr("Movies")
        case "series": return "🍿 " + qsTr("Series")
        default: return "⭐ " + qsTr("Favorites")
        }
    }

    function sortCaption(key) {
        switch (key) {
        case "default": return qsTr("Default (Provider Order)")
        case "name_asc": return qsTr("Name (A → Z)")
        case "added_desc": return qsTr("Newest First")
        default: return qsTr("Oldest First")
        }
    }

    function seriesBadge(count) {
        return browser.seriesTilesXtream ? "🍿 " + qsTr("Series") : qsTr("%1 Episodes").arg(count)
    }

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

    function openPlayer(inputs) {
        if (!page.StackView.view)
            return
        page.playerOpen = true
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
        if (playerOpen) {
            playerOpen = false
            browser.playerClosed()
        }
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

    component HeaderButton: ToolButton {
        id: headerButton

        property string iconName
        property color tint: "white"

        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: text
        display: AbstractButton.IconOnly
        Keys.onReturnPressed: headerButton.clicked()
        Keys.onEnterPressed: headerButton.clicked()
        Keys.onDownPressed: page.focusBody()

        contentItem: MaterialIcon {
            name: headerButton.iconName
            color: headerButton.tint
        }

        background: Rectangle {
            radius: width / 2
            color: headerButton.visualFocus || headerButton.activeFocus ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
        }
    }

    header: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: titleColumn.implicitHeight
            color: Theme.titleBar

            ColumnLayout {
                id: titleColumn

                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0

                Label {
                    objectName: "pageTitle"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 8
                    text: page.playlistName
                    font.pixelSize: 17
                    font.bold: true
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: "white"
                }

                RowLayout {
                    id: headerBar

                    Layout.fillWidth: true
                    Layout.margins: 4
                    spacing: 4

                    HeaderButton {
                        id: backButton

                        objectName: "backButton"
                        iconName: page.mirrored ? "arrow_forward" : "arrow_back"
                        text: qsTr("Back")
                        onClicked: page.goBack()
                        KeyNavigation.right: tabList
                    }

                    ListView {
                        id: tabList

                        objectName: "tabBar"
                        readonly property bool sharesWidth: headerBar.width >= 600
                        readonly property real buttonWidth: sharesWidth ? width / Math.max(1, count) : 120

                        Layout.fillWidth: true
                        implicitHeight: 40
                        orientation: ListView.Horizontal
                        interactive: !sharesWidth
                        clip: true
                        model: browser.tabs
                        // Qt 6.4's qmllint does not know a string list's array methods.
                        currentIndex: Math.max(0, browser.tabs.indexOf(browser.activeTab)) // qmllint disable type
                        keyNavigationEnabled: true
                        KeyNavigation.left: backButton
                        KeyNavigation.right: sortButton
                        Keys.onDownPressed: page.focusBody()

                        delegate: AbstractButton {
                            id: tabButton

                            required property string modelData
                            required property int index
                            readonly property bool active: browser.activeTab === modelData

                            objectName: "tab_" + modelData
                            width: tabList.buttonWidth
                            height: 40
                            text: page.tabCaption(modelData)
                            focusPolicy: Qt.NoFocus
                            onClicked: browser.selectTab(modelData)

                            background: Rectangle {
                                radius: 10
                                color: tabButton.active ? Theme.primary : "transparent"
                                border.width: tabList.activeFocus && tabList.currentIndex === tabButton.index ? 2 : 0
                                border.color: "white"
                            }

                            contentItem: Label {
                                text: tabButton.text
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                font.bold: tabButton.active
                                color: tabButton.active ? "white" : Theme.dimmedText
                            }
                        }

                        Keys.onReturnPressed: browser.selectTab(browser.tabs[currentIndex])
                        Keys.onEnterPressed: browser.selectTab(browser.tabs[currentIndex])
                    }

                    HeaderButton {
                        id: sortButton

                        objectName: "sortButton"
                        iconName: "sort"
                        text: qsTr("Channels Sort Order")
                        onClicked: sortSheet.open()
                        KeyNavigation.left: tabList
                        KeyNavigation.right: searchButton
                    }

                    HeaderButton {
                        id: searchButton

                        objectName: "searchButton"
                        iconName: "search"
                        tint: browser.searchOpen ? Theme.primary : "white"
                        text: qsTr("Search by name...")
                        onClicked: browser.toggleSearch()
                        KeyNavigation.left: sortButton
                    }
                }
            }
        }

        TextField {
            id: searchField

            objectName: "searchField"
            Layout.fillWidth: true
            Layout.margins: 8
            visible: browser.searchOpen
            placeholderText: qsTr("Search by name...")
            leftPadding: 40
            rightPadding: 40
            text: browser.searchText
            onTextEdited: browser.setSearchText(text)
            onVisibleChanged: if (visible) forceActiveFocus()
            Keys.onDownPressed: {
                if (bodyLoader.item && bodyLoader.item.takeFocus) // qmllint disable type
                    bodyLoader.item.takeFocus() // qmllint disable type
            }
            Keys.onUpPressed: searchButton.forceActiveFocus()

            MaterialIcon {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: Theme.dimmedText
            }

            ToolButton {
                objectName: "clearSearchButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.NoFocus
                onClicked: browser.clearSearch()
                contentItem: MaterialIcon {
                    name: "close"
                    size: 20
                    color: Theme.dimmedText
                }
            }
        }

        Rectangle {
            objectName: "pathBar"
            Layout.fillWidth: true
            visible: browser.showPathBar
            implicitHeight: 40
            color: Qt.rgba(1, 1, 1, 0.03)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 4

                Label {
                    objectName: "pathText"
                    Layout.fillWidth: true
                    text: browser.pathText
                    elide: Text.ElideRight
                    color: Theme.dimmedText
                    font.pixelSize: 12
                }

                Button {
                    objectName: "pathBackButton"
                    flat: true
                    text: qsTr("Back")
                    icon.width: 0
                    focusPolicy: Qt.StrongFocus
                    onClicked: browser.goBackNav()
                    Keys.onReturnPressed: browser.goBackNav()
                    Keys.onEnterPressed: browser.goBackNav()
                    Keys.onDownPressed: page.focusBody()
                    Keys.onUpPressed: tabList.forceActiveFocus()
                    contentItem: RowLayout {
                        spacing: 4
                        MaterialIcon { name: "arrow_upward"; size: 16 }
                        Label { text: qsTr("Back"); color: "white" }
                    }
                }
            }
        }
    }

    // Up from the first row of the body goes back to the header.
    function leaveBodyUp() {
        if (browser.searchOpen)
            searchField.forceActiveFocus()
        else
            tabList.forceActiveFocus()
    }

    Loader {
        id: bodyLoader

        objectName: "body"
        anchors.fill: parent
        sourceComponent: browser.loadingEpisodes || browser.indexing ? loadingBody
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
                visible: browser.loadingEpisodes
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Loading episodes...")
                color: Theme.dimmedText
            }
        }
    }

    Component {
        id: categoryBody

        Item {
            function takeFocus() {
                if (categoryList.count > 0) {
                    categoryList.currentIndex = 0
                    categoryList.forceActiveFocus()
                }
            }

            Label {
                objectName: "emptyText"
                anchors.fill: parent
                anchors.margins: 24
                visible: categoryList.count === 0
                text: qsTr("No categories available")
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
                model: browser.categoryModel
                keyNavigationEnabled: true
                Keys.onUpPressed: event => {
                    if (currentIndex === 0) page.leaveBodyUp()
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
                    onClicked: browser.chooseCategoryAt(index)
                    Keys.onReturnPressed: browser.chooseCategoryAt(index)
                    Keys.onEnterPressed: browser.chooseCategoryAt(index)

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
                                Layout.fillWidth: true
                                text: categoryRow.label
                                elide: Text.ElideRight
                                font.bold: true
                                color: !categoryRow.marked ? "white"
                                     : categoryRow.pinned ? categoryRow.tint : Theme.primary
                            }

                            Label {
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
    }

    Component {
        id: listBody

        Item {
            readonly property bool isContinue: browser.itemsView === "continueList"

            function takeFocus() {
                if (itemList.count > 0) {
                    itemList.currentIndex = 0
                    itemList.forceActiveFocus()
                }
            }

            Label {
                objectName: "emptyText"
                anchors.fill: parent
                anchors.margins: 24
                visible: itemList.count === 0
                text: parent.isContinue ? qsTr("No recently viewed channels yet.") : qsTr("No matching results found")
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
                model: browser.itemsModel
                keyNavigationEnabled: true
                reuseItems: true
                Keys.onUpPressed: event => {
                    if (currentIndex === 0) page.leaveBodyUp()
                    else event.accepted = false
                }

                property string listId: browser.itemsListId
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
                    onClicked: browser.activateItem(index)
                    onStarClicked: browser.toggleFavoriteAt(index)
                }
            }
        }
    }

    Component {
        id: gridBody

        Item {
            readonly property bool isContinue: browser.itemsView === "continueGrid"
            readonly property bool isSeries: browser.itemsView === "seriesGrid"

            function takeFocus() {
                if (grid.count > 0) {
                    grid.currentIndex = 0
                    grid.forceActiveFocus()
                }
            }

            Label {
                objectName: "emptyText"
                anchors.fill: parent
                anchors.margins: 24
                visible: grid.count === 0
                text: parent.isContinue
                      ? qsTr("Nothing to resume yet — items you're partway through will show up here.")
                      : qsTr("No matching results found")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                color: Theme.dimmedText
            }

            GridView {
                id: grid

                objectName: "itemGrid"
                readonly property int columns: Math.max(1, Math.ceil((width + page.tileGap) / (page.tileMaxWidth + page.tileGap)))
                readonly property real tileWidth: (width - page.tileGap * (columns - 1)) / columns

                anchors.fill: parent
                anchors.margins: 8
                clip: true
                cellWidth: width / columns
                cellHeight: tileWidth / page.tileAspect + page.tileGap
                model: browser.itemsModel
                keyNavigationEnabled: true
                reuseItems: true
                Keys.onUpPressed: event => {
                    if (currentIndex < columns) page.leaveBodyUp()
                    else event.accepted = false
                }

                property string listId: browser.itemsListId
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
                        height: grid.tileWidth / page.tileAspect
                        focus: cell.GridView.isCurrentItem
                        name: cell.name
                        logo: cell.logo
                        showStar: browser.itemsView === "movieGrid"
                        favorite: cell.favorite
                        badge: browser.itemsView === "seriesGrid" ? page.seriesBadge(cell.episodeCount) : ""
                        progress: browser.itemsView === "continueGrid" ? cell.progress : -1
                        onClicked: browser.activateItem(cell.index)
                        onStarClicked: browser.toggleFavoriteAt(cell.index)
                    }
                }
            }
        }
    }

    Component {
        id: episodesBody

        ColumnLayout {
            spacing: 8

            function takeFocus() {
                if (episodeList.count > 0) {
                    episodeList.currentIndex = 0
                    episodeList.forceActiveFocus()
                } else if (seasonBar.visible) {
                    seasonBar.forceActiveFocus()
                }
            }

            AbstractButton {
                id: infoCard

                objectName: "seriesInfoCard"
                readonly property var info: browser.seriesInfo

                Layout.fillWidth: true
                Layout.margins: 8
                visible: info.visible === true
                focusPolicy: Qt.StrongFocus
                onClicked: browser.toggleSeriesInfo()
                Keys.onReturnPressed: browser.toggleSeriesInfo()
                Keys.onEnterPressed: browser.toggleSeriesInfo()
                Keys.onUpPressed: page.leaveBodyUp()
                Keys.onDownPressed: seasonBar.visible ? seasonBar.forceActiveFocus() : episodeList.forceActiveFocus()

                background: Rectangle {
                    radius: 12
                    color: Theme.surface
                    border.color: infoCard.activeFocus ? Theme.primary : Qt.rgba(1, 1, 1, 0.12)
                }

                contentItem: ColumnLayout {
                    spacing: 8

                    RowLayout {
                        Layout.margins: 10
                        spacing: 10

                        ArtworkImage {
                            visible: (infoCard.info.logo || "").length > 0
                            Layout.preferredWidth: 36
                            Layout.preferredHeight: 36
                            address: infoCard.info.logo || ""

                            Rectangle {
                                anchors.fill: parent
                                radius: 6
                                color: Qt.rgba(1, 1, 1, 0.08)
                                MaterialIcon {
                                    anchors.centerIn: parent
                                    name: "play_circle_outline"
                                    size: 20
                                    color: Theme.dimmedText
                                }
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2

                            Label {
                                Layout.fillWidth: true
                                text: infoCard.info.name || ""
                                font.bold: true
                                elide: Text.ElideRight
                                color: "white"
                            }

                            Label {
                                Layout.fillWidth: true
                                text: infoCard.info.facts || ""
                                elide: Text.ElideRight
                                font.pixelSize: 11
                                color: Theme.dimmedText
                            }
                        }

                        MaterialIcon {
                            name: browser.seriesInfoExpanded ? "keyboard_arrow_up" : "keyboard_arrow_down"
                            color: Theme.dimmedText
                        }
                    }

                    ColumnLayout {
                        objectName: "seriesInfoDetails"
                        Layout.fillWidth: true
                        Layout.leftMargin: 10
                        Layout.rightMargin: 10
                        Layout.bottomMargin: 10
                        visible: browser.seriesInfoExpanded
                        spacing: 4

                        Label {
                            visible: (infoCard.info.plot || "").length > 0
                            text: qsTr("Plot")
                            font.bold: true
                            color: "white"
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: (infoCard.info.plot || "").length > 0
                            text: infoCard.info.plot || ""
                            wrapMode: Text.WordWrap
                            color: Theme.dimmedText
                        }
                        Label {
                            visible: (infoCard.info.cast || "").length > 0
                            text: qsTr("Cast")
                            font.bold: true
                            color: "white"
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: (infoCard.info.cast || "").length > 0
                            text: infoCard.info.cast || ""
                            wrapMode: Text.WordWrap
                            color: Theme.dimmedText
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                visible: browser.seasons.length >= 2
                spacing: 8

                Label {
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
                    model: browser.seasons
                    keyNavigationEnabled: true
                    currentIndex: Math.max(0, browser.seasons.indexOf(browser.selectedSeason)) // qmllint disable type
                    Keys.onReturnPressed: browser.selectSeason(browser.seasons[currentIndex])
                    Keys.onEnterPressed: browser.selectSeason(browser.seasons[currentIndex])
                    Keys.onDownPressed: episodeList.forceActiveFocus()
                    Keys.onUpPressed: infoCard.visible ? infoCard.forceActiveFocus() : page.leaveBodyUp()

                    delegate: AbstractButton {
                        id: chip

                        required property string modelData
                        required property int index
                        readonly property bool chosen: browser.selectedSeason === modelData

                        objectName: "seasonChip_" + modelData
                        height: 32
                        width: chipLabel.implicitWidth + 24
                        focusPolicy: Qt.NoFocus
                        onClicked: browser.selectSeason(modelData)

                        background: Rectangle {
                            radius: 16
                            color: chip.chosen ? Theme.primary : Qt.rgba(1, 1, 1, 0.08)
                            border.width: seasonBar.activeFocus && seasonBar.currentIndex === chip.index ? 2 : 0
                            border.color: "white"
                            Behavior on color { ColorAnimation { duration: 200 } }
                        }

                        contentItem: Label {
                            id: chipLabel

                            text: qsTr("Season %1").arg(chip.modelData)
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: chip.chosen ? "white" : Theme.dimmedText
                            Behavior on color { ColorAnimation { duration: 200 } }
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                Label {
                    objectName: "emptyText"
                    anchors.fill: parent
                    visible: episodeList.count === 0
                    text: qsTr("No episodes in this season")
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.dimmedText
                }

                ListView {
                    id: episodeList

                    objectName: "episodeList"
                    anchors.fill: parent
                    anchors.margins: 8
                    clip: true
                    spacing: 4
                    model: browser.episodesModel
                    keyNavigationEnabled: true
                    Keys.onUpPressed: event => {
                        if (currentIndex > 0) { event.accepted = false; return }
                        if (seasonBar.visible) seasonBar.forceActiveFocus()
                        else if (infoCard.visible) infoCard.forceActiveFocus()
                        else page.leaveBodyUp()
                    }

                    property string listId: browser.itemsListId
                    onListIdChanged: positionViewAtBeginning()

                    delegate: ItemDelegate {
                        id: episodeRow

                        required property int index
                        required property string name
                        required property string logo
                        required property string episodeNumber
                        required property string season

                        objectName: "episodeRow_" + index
                        width: ListView.view.width
                        implicitHeight: 60
                        onClicked: browser.playEpisode(index)
                        Keys.onReturnPressed: browser.playEpisode(index)
                        Keys.onEnterPressed: browser.playEpisode(index)

                        background: Rectangle {
                            radius: 10
                            color: episodeRow.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                            border.color: episodeRow.activeFocus ? Theme.primary : "transparent"
                            border.width: 2
                        }

                        contentItem: RowLayout {
                            spacing: 12

                            ArtworkImage {
                                Layout.preferredWidth: 60
                                Layout.preferredHeight: 40
                                address: episodeRow.logo

                                Rectangle {
                                    anchors.fill: parent
                                    radius: 6
                                    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.2)
                                    Label {
                                        anchors.centerIn: parent
                                        text: qsTr("EP") + episodeRow.episodeNumber
                                        font.bold: true
                                        color: "white"
                                    }
                                }
                            }

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2

                                Label {
                                    Layout.fillWidth: true
                                    text: episodeRow.name.length > 0 ? episodeRow.name
                                                                     : qsTr("Episode %1").arg(episodeRow.episodeNumber)
                                    elide: Text.ElideRight
                                    font.bold: true
                                    color: "white"
                                }

                                Label {
                                    Layout.fillWidth: true
                                    text: browser.seasons.length < 2
                                          ? qsTr("Episode %1").arg(episodeRow.episodeNumber)
                                          : qsTr("Season %1 • Episode %2").arg(episodeRow.season).arg(episodeRow.episodeNumber)
                                    font.pixelSize: 11
                                    elide: Text.ElideRight
                                    color: Theme.dimmedText
                                }
                            }

                            MaterialIcon {
                                name: "play_arrow"
                                color: Theme.primary
                            }
                        }
                    }
                }
            }
        }
    }

    Drawer {
        id: sortSheet

        objectName: "sortSheet"
        edge: Qt.BottomEdge
        width: page.width
        height: sortColumn.implicitHeight + 24
        onOpened: {
            sortList.currentIndex = Math.max(0, sortList.model.indexOf(browser.sortOrder))
            sortList.forceActiveFocus()
        }
        onClosed: page.focusBody()

        background: Rectangle {
            color: Theme.surface
            radius: 16
        }

        ColumnLayout {
            id: sortColumn

            anchors.fill: parent
            anchors.margins: 12

            Label {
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
                model: ["default", "name_asc", "added_desc", "added_asc"]
                keyNavigationEnabled: true
                Keys.onEscapePressed: sortSheet.close()

                delegate: ItemDelegate {
                    id: sortRow

                    required property string modelData

                    objectName: "sortOption_" + modelData
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem && sortList.activeFocus
                    onClicked: {
                        browser.chooseSortOrder(modelData)
                        sortSheet.close()
                    }
                    Keys.onReturnPressed: sortRow.clicked()
                    Keys.onEnterPressed: sortRow.clicked()

                    contentItem: RowLayout {
                        Label {
                            Layout.fillWidth: true
                            text: page.sortCaption(sortRow.modelData)
                            color: "white"
                        }
                        MaterialIcon {
                            visible: browser.sortOrder === sortRow.modelData
                            name: "check"
                            color: Theme.primary
                        }
                    }
                }
            }
        }
    }

    ToolTip {
        id: snackbar

        objectName: "snackbar"
        x: (page.width - width) / 2
        y: page.height - height - 24
    }
}
