pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrin

// The bottom sheet that chooses the active playlist. It takes the keyboard focus when it
// opens, on the active playlist's row.
Drawer {
    id: picker

    property var playlists: []
    // A sheet lives in the window's overlay: it takes the mirroring of the page it belongs to.
    readonly property bool rightToLeft: parent ? parent.LayoutMirroring.enabled : false
    property int activeRow: -1

    signal chosen(var playlistId)

    objectName: "playlistPicker"
    edge: Qt.BottomEdge
    focus: true
    height: Math.min(parent ? parent.height * 0.7 : 0, pickerColumn.implicitHeight + 24)
    background: Rectangle {
        color: Theme.surface
        radius: 16
    }

    T.Overlay.modal: ModalBackdrop {}
    onOpened: {
        pickerList.currentIndex = Math.max(0, picker.activeRow)
        pickerList.forceActiveFocus(Qt.TabFocusReason)
    }

    function choose(row) {
        const playlist = picker.playlists[row]
        picker.close()
        if (playlist)
            picker.chosen(playlist.id)
    }

    ColumnLayout {
        id: pickerColumn

        LayoutMirroring.enabled: picker.rightToLeft
        LayoutMirroring.childrenInherit: true
        anchors.fill: parent
        anchors.margins: 12
        spacing: 4

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.margins: 8
            text: qsTr("Active Playlist")
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: 16
            font.bold: true
            color: "white"
        }

        ListView {
            id: pickerList

            objectName: "playlistPickerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: contentHeight
            clip: true
            model: picker.playlists
            keyNavigationEnabled: true
            Keys.onReturnPressed: picker.choose(currentIndex)
            Keys.onEnterPressed: picker.choose(currentIndex)
            Keys.onSelectPressed: picker.choose(currentIndex)

            delegate: ItemDelegate {
                id: choice

                required property var modelData
                required property int index
                readonly property bool active: index === picker.activeRow
                readonly property bool focused: ListView.isCurrentItem && pickerList.activeFocus

                objectName: "playlistChoice_" + modelData.id
                width: ListView.view.width
                focusPolicy: Qt.NoFocus
                onClicked: picker.choose(index)

                background: Rectangle {
                    radius: 8
                    color: choice.focused || choice.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                    border.width: choice.focused ? 2 : 0
                    border.color: Theme.primary
                }

                contentItem: RowLayout {
                    spacing: 12

                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: choice.modelData.name
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        font.bold: choice.active
                        color: choice.active ? Theme.primary : "white"
                    }

                    MaterialIcon {
                        visible: choice.active
                        name: "check"
                        size: 20
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
