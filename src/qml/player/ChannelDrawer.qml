pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The channel drawer: a dimmed page with the list of the page's entries at the end side, a
// search field and the highlight the keys move. Everything it shows comes from the drawer's
// state; the keys reach it through the page.
Item {
    id: root

    required property ChannelDrawerState drawer
    required property bool hasChannels

    // The search field let the keyboard focus go: the page takes it back.
    signal focusReturned()

    // The page is a focus scope: it would hand the focus straight back to a field that still
    // holds it within the scope.
    function releaseSearchFocus() {
        searchField.focus = false
        root.focusReturned()
    }

    objectName: "channelDrawer"
    visible: root.drawer.open && root.hasChannels

    function scrollToSelection(jump: bool) {
        list.forceLayout()
        const target = root.drawer.scrollTarget(list.contentHeight - list.height)
        if (target < 0)
            return
        scrollAnimation.stop()
        if (jump) {
            list.contentY = list.originY + target
        } else {
            scrollAnimation.to = list.originY + target
            scrollAnimation.start()
        }
    }

    Connections {
        target: root.drawer

        function onScrollRequested(jump: bool) {
            // Qt 6.4's qmllint takes Qt.callLater for a property.
            if (jump)
                Qt.callLater(root.scrollToSelection, true) // qmllint disable type
            else
                root.scrollToSelection(false)
        }

        // The rows are refiltered in place, so the list keeps its place unless told: a new
        // search shows its first match at the top. Before the rows change: rows removed under
        // a list that stands far below them would make it lay out rows all the way up.
        function onSearchTextChanged() {
            list.positionViewAtBeginning()
        }

        function onSearchFocusRequested() {
            Qt.callLater(searchField.forceActiveFocus) // qmllint disable type
        }

        // However it closed (a key, the close icon, the dimming, a row, the back arrow), the
        // page's key handler takes the keys again: a hidden field that kept the scope's focus
        // would swallow them.
        function onOpenChanged() {
            if (!root.drawer.open)
                root.releaseSearchFocus()
        }

        function onSearchActiveChanged() {
            if (!root.drawer.searchActive && searchField.focus)
                root.releaseSearchFocus()
        }
    }

    // A tap outside the panel closes the drawer.
    Rectangle {
        objectName: "drawerDimming"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.5)

        // It takes the hover too, so the top bar's buttons under it show no tooltips.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.drawer.close()
        }
    }

    Rectangle {
        id: panel

        objectName: "drawerPanel"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: Math.max(220, Math.min(320, root.width * 0.3))
        color: Qt.rgba(0.08, 0.09, 0.13, 0.94)

        // Taps and hover inside the panel never reach the dimming layer.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                Layout.leftMargin: 12
                Layout.rightMargin: 4
                spacing: 8

                MaterialIcon {
                    name: "list"
                    size: 22
                }

                Label {
                    objectName: "drawerTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: qsTr("Channels List")
                    font.pixelSize: 16
                    font.bold: true
                    color: "white"
                    elide: Text.ElideRight
                }

                ToolButton {
                    objectName: "drawerSearchButton"
                    visible: !root.drawer.searchActive
                    focusPolicy: Qt.NoFocus
                    contentItem: MaterialIcon { name: "search" }
                    onClicked: root.drawer.showSearch()
                }

                ToolButton {
                    objectName: "drawerCloseButton"
                    focusPolicy: Qt.NoFocus
                    contentItem: MaterialIcon { name: "close" }
                    onClicked: root.drawer.close()
                }
            }

            TextField {
                id: searchField

                objectName: "drawerSearchField"
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                Layout.bottomMargin: 6
                visible: root.drawer.searchActive
                placeholderText: qsTr("Search channels...")
                text: root.drawer.searchText
                // The clear icon sits at the end side; padding does not mirror by itself.
                leftPadding: LocaleController.rightToLeft ? clearButton.width + 4 : 8
                rightPadding: LocaleController.rightToLeft ? 8 : clearButton.width + 4
                onTextEdited: root.drawer.searchText = searchField.text
                onActiveFocusChanged: root.drawer.searchFocused = searchField.activeFocus
                // Submitting lets the field go and nothing more: the key must not go on to the
                // page, where it would play the highlighted row.
                Keys.onReturnPressed: root.releaseSearchFocus()
                Keys.onEnterPressed: root.releaseSearchFocus()

                ToolButton {
                    id: clearButton

                    objectName: "drawerSearchClear"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    contentItem: MaterialIcon { name: "clear"; size: 20 }
                    onClicked: {
                        root.drawer.hideSearch()
                        root.releaseSearchFocus()
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ListView {
                    id: list

                    objectName: "drawerList"
                    anchors.fill: parent
                    clip: true
                    model: root.drawer.model
                    boundsBehavior: Flickable.StopAtBounds
                    // A jump far down the list reuses the rows it leaves instead of creating new ones.
                    reuseItems: true
                    ScrollBar.vertical: ScrollBar {}

                    NumberAnimation {
                        id: scrollAnimation

                        target: list
                        property: "contentY"
                        duration: 180
                        easing.type: Easing.OutCubic
                    }

                    delegate: ChannelDrawerRow {
                        required property int index
                        required property string url

                        width: ListView.view.width
                        playing: url.length > 0 && url === root.drawer.playingUrl
                        highlighted: index === root.drawer.selection
                        onTapped: root.drawer.tapRow(index)
                        onStarTapped: root.drawer.toggleFavoriteAt(index)
                    }
                }

                Label {
                    objectName: "drawerEmpty"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    // The model's count: the list's own follows a change only at its next layout.
                    visible: root.drawer.model.count === 0
                    text: qsTr("No channels found")
                    color: Theme.dimmedText
                    font.pixelSize: 14
                }
            }
        }
    }
}
