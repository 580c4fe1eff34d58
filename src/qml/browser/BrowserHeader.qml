pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The browser's header: the playlist's name, the back button, the tabs, the sort and search
// buttons, the search field and the path bar of the item and episode levels.
ColumnLayout {
    id: header

    required property PlaylistScreenState browser
    required property string playlistName

    signal backRequested
    signal sortRequested
    // Down from the header: the body takes the keyboard.
    signal bodyFocusRequested

    // Up from the body: the nearest header control above it.
    function takeFocusFromBelow() {
        if (pathBackButton.visible)
            pathBackButton.forceActiveFocus()
        else
            header.focusBelowPathBar()
    }

    function focusBelowPathBar() {
        if (searchField.visible)
            searchField.forceActiveFocus()
        else
            header.focusActiveTab()
    }

    // The arrows may have left the highlight on another tab than the one shown.
    function focusActiveTab() {
        tabList.currentIndex = tabList.activeIndex
        tabList.forceActiveFocus()
    }

    // Down from the button row: the search field and the path bar come before the body.
    function leaveButtonRowDown() {
        if (searchField.visible)
            searchField.forceActiveFocus()
        else
            header.leaveSearchFieldDown()
    }

    function leaveSearchFieldDown() {
        if (pathBackButton.visible)
            pathBackButton.forceActiveFocus()
        else
            header.bodyFocusRequested()
    }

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
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                text: header.playlistName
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
                    iconName: header.LayoutMirroring.enabled ? "arrow_forward" : "arrow_back"
                    text: qsTr("Back")
                    onClicked: header.backRequested()
                    onDownRequested: header.leaveButtonRowDown()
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
                    model: header.browser.tabs
                    // Qt 6.4's qmllint does not know a string list's array methods.
                    readonly property int activeIndex: Math.max(0, header.browser.tabs.indexOf(header.browser.activeTab)) // qmllint disable type

                    currentIndex: activeIndex
                    keyNavigationEnabled: true
                    KeyNavigation.left: backButton
                    KeyNavigation.right: sortButton
                    Keys.onDownPressed: header.leaveButtonRowDown()
                    Keys.onReturnPressed: header.browser.selectTab(header.browser.tabs[currentIndex])
                    Keys.onEnterPressed: header.browser.selectTab(header.browser.tabs[currentIndex])
                    Keys.onSelectPressed: header.browser.selectTab(header.browser.tabs[currentIndex])

                    delegate: AbstractButton {
                        id: tabButton

                        required property string modelData
                        required property int index
                        readonly property bool active: header.browser.activeTab === modelData

                        objectName: "tab_" + modelData
                        width: tabList.buttonWidth
                        height: 40
                        text: header.browser.tabCaption(modelData)
                        focusPolicy: Qt.NoFocus
                        onClicked: header.browser.selectTab(modelData)

                        background: Rectangle {
                            radius: 10
                            color: tabButton.active ? Theme.primary : "transparent"
                            border.width: tabList.activeFocus && tabList.currentIndex === tabButton.index ? 2 : 0
                            border.color: "white"
                        }

                        contentItem: Label {
                            textFormat: Text.PlainText
                            text: tabButton.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            font.bold: tabButton.active
                            color: tabButton.active ? "white" : Theme.dimmedText
                        }
                    }
                }

                HeaderButton {
                    id: sortButton

                    objectName: "sortButton"
                    iconName: "sort"
                    text: qsTr("Channels Sort Order")
                    onClicked: header.sortRequested()
                    onDownRequested: header.leaveButtonRowDown()
                    KeyNavigation.left: tabList
                    KeyNavigation.right: searchButton
                }

                HeaderButton {
                    id: searchButton

                    objectName: "searchButton"
                    iconName: "search"
                    tint: header.browser.searchOpen ? Theme.primary : "white"
                    tooltipAllowed: !header.browser.searchOpen
                    text: qsTr("Search by name...")
                    onClicked: header.browser.toggleSearch()
                    onDownRequested: header.leaveButtonRowDown()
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
        visible: header.browser.searchOpen
        placeholderText: qsTr("Search by name...")
        leftPadding: 40
        rightPadding: 40
        text: header.browser.searchText
        onTextEdited: header.browser.setSearchText(text)
        onVisibleChanged: if (visible) forceActiveFocus()
        Keys.onDownPressed: header.leaveSearchFieldDown()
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
            onClicked: header.browser.clearSearch()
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
        visible: header.browser.showPathBar
        implicitHeight: 40
        color: Qt.rgba(1, 1, 1, 0.03)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 4

            Label {
                objectName: "pathText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                // Laid out only when shown: its folder signs need a fallback font, slow to
                // look up while the page opens.
                text: header.browser.showPathBar ? header.browser.pathText : ""
                elide: Text.ElideRight
                color: Theme.dimmedText
                font.pixelSize: 12
            }

            Button {
                id: pathBackButton

                objectName: "pathBackButton"
                flat: true
                text: qsTr("Back")
                icon.width: 0
                // Keys only, as the header's round buttons.
                focusPolicy: Qt.TabFocus
                onClicked: header.browser.goBackNav()
                Keys.onReturnPressed: header.browser.goBackNav()
                Keys.onEnterPressed: header.browser.goBackNav()
                Keys.onSelectPressed: header.browser.goBackNav()
                Keys.onDownPressed: header.bodyFocusRequested()
                Keys.onUpPressed: header.focusBelowPathBar()
                contentItem: RowLayout {
                    spacing: 4
                    MaterialIcon { name: "arrow_upward"; size: 16 }
                    Label { textFormat: Text.PlainText; text: qsTr("Back"); color: "white" }
                }

                background: Rectangle {
                    objectName: "focusRing"
                    implicitHeight: 32
                    radius: 8
                    color: pathBackButton.activeFocus ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
                    border.width: pathBackButton.activeFocus ? 2 : 0
                    border.color: Theme.primary
                }
            }
        }
    }
}
