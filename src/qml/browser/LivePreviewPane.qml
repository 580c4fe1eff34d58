pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The preview column of the live tab: the previewed channel's picture, letterboxed on black,
// with its name, its star and the way to full screen; a hint while nothing is previewed. The
// page keeps it (and its video surface) through every level and layout.
Rectangle {
    id: pane

    required property PlaylistScreenState browser
    readonly property LivePreview preview: browser.preview

    objectName: "livePreviewPane"
    color: "black"

    // Minimised or hidden, the preview pauses as the player does; it does not resume by itself.
    Binding {
        target: pane.preview
        property: "inForeground"
        value: pane.Window.visibility !== Window.Minimized
               && pane.Window.visibility !== Window.Hidden
               // Qt 6.4's qmllint does not see Qt.application's state.
               && Qt.application.state !== Qt.ApplicationHidden // qmllint disable type
               && Qt.application.state !== Qt.ApplicationSuspended // qmllint disable type
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Never hidden or transparent: a surface outside the drawn scene would keep its
        // render context, and with it the engine's instance, alive.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            VideoSurface {
                id: previewSurface

                objectName: "previewSurface"
                anchors.fill: parent
                engine: pane.preview.shownEngine
                fit: VideoSurface.Contain
                smooth: false
                Component.onCompleted: pane.preview.surface = previewSurface
            }

            Label {
                objectName: "previewHint"
                textFormat: Text.PlainText
                anchors.fill: parent
                anchors.margins: 24
                visible: !pane.preview.hasItem
                text: qsTr("Select a channel to preview it here")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                color: Theme.dimmedText
            }

            StepSpinner {
                objectName: "previewSpinner"
                anchors.centerIn: parent
                running: pane.preview.loading
                visible: running
                color: Theme.primary
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 52
            visible: pane.preview.hasItem
            color: Theme.surface

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 4
                spacing: 4

                Label {
                    objectName: "previewName"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: pane.preview.itemName
                    font.bold: true
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    // At the row's start whatever the name's letters: mirrored with the layout.
                    horizontalAlignment: Text.AlignLeft
                    color: "white"
                }

                HeaderButton {
                    objectName: "previewStarButton"
                    iconName: pane.browser.previewFavorite ? "star" : "star_border"
                    tint: pane.browser.previewFavorite ? "#FFC107" : "white"
                    text: qsTr("Favorites")
                    onClicked: pane.browser.togglePreviewFavorite()
                }

                HeaderButton {
                    objectName: "fullscreenButton"
                    iconName: "fullscreen"
                    text: qsTr("Fullscreen")
                    onClicked: pane.browser.goFullscreenFromPreview()
                }
            }
        }
    }
}
