pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// A movie's details: cover header that collapses while scrolling, title, facts, Play and
// Watch Trailer, plot and cast. Play closes this page first, then runs `playAction`, so the
// player opens on the browser that opened the details.
Page {
    id: page

    objectName: "movieDetailScreen"

    required property var item
    required property var playlistId
    property var playAction

    readonly property alias screenState: details
    // The cover keeps a wide shape as the window narrows, up to its full height.
    readonly property real headerHeight: Math.min(320, Math.round(width * 9 / 16))
    readonly property real collapsedHeight: 56

    function play() {
        const action = page.playAction
        const view = page.StackView.view
        if (view)
            view.pop()
        if (action)
            action()
    }

    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }

    Keys.onEscapePressed: close()
    Keys.onBackPressed: close()

    background: Rectangle { color: Theme.background }

    MovieDetailScreenState {
        id: details

        item: page.item
        playlistId: page.playlistId
    }

    Component.onCompleted: {
        details.loadInfo()
        playButton.forceActiveFocus()
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentHeight: Math.max(height + 1, body.y + body.implicitHeight + 24)
        boundsBehavior: Flickable.DragOverBounds

        Item {
            id: cover

            objectName: "coverHeader"
            // Pulling past the top enlarges the picture.
            readonly property real stretch: Math.max(0, -scroller.contentY)

            y: -stretch
            width: scroller.width
            height: page.headerHeight + stretch

            ArtworkImage {
                id: coverImage

                objectName: "coverImage"
                anchors.fill: parent
                address: details.cover
                crop: true

                Rectangle {
                    anchors.fill: parent
                    color: Theme.surface
                }
            }

            Rectangle {
                anchors.fill: parent
                visible: coverImage.loaded
                gradient: Gradient {
                    GradientStop { position: 0.4; color: "transparent" }
                    GradientStop { position: 1.0; color: Theme.background }
                }
            }
        }

        ColumnLayout {
            id: body

            x: 16
            y: page.headerHeight
            width: scroller.width - 32
            spacing: 14

            Label {
                objectName: "movieTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: details.title
                font.pixelSize: 26
                font.bold: true
                wrapMode: Text.WordWrap
                color: "white"
            }

            Flow {
                objectName: "factChips"
                Layout.fillWidth: true
                visible: details.facts.length > 0
                spacing: 8

                Repeater {
                    model: details.facts

                    Rectangle {
                        required property string modelData

                        radius: 12
                        color: Qt.rgba(1, 1, 1, 0.08)
                        width: factLabel.implicitWidth + 16
                        height: factLabel.implicitHeight + 8

                        Label {
                            id: factLabel

                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: parent.modelData
                            font.pixelSize: 12
                            color: "white"
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                Button {
                    id: playButton

                    objectName: "playButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: qsTr("Play")
                    icon.source: ""
                    highlighted: true
                    Material.accent: Theme.primary
                    onClicked: page.play()
                    Keys.onReturnPressed: page.play()
                    Keys.onEnterPressed: page.play()
                    Keys.onSelectPressed: page.play()
                    KeyNavigation.right: trailerButton.visible ? trailerButton : null
                    Keys.onUpPressed: backButton.forceActiveFocus()

                    contentItem: RowLayout {
                        spacing: 6
                        Item { Layout.fillWidth: true }
                        MaterialIcon { name: "play_arrow"; size: 20 }
                        Label { textFormat: Text.PlainText; text: playButton.text; color: "white"; font.bold: true }
                        Item { Layout.fillWidth: true }
                    }

                    background: Rectangle {
                        radius: 10
                        color: playButton.activeFocus ? Qt.lighter(Theme.primary, 1.2) : Theme.primary
                        border.color: playButton.activeFocus ? "white" : "transparent"
                        border.width: 2
                    }
                }

                Button {
                    id: trailerButton

                    objectName: "trailerButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    visible: details.hasTrailer
                    text: qsTr("Watch Trailer")
                    flat: true
                    onClicked: details.openTrailer()
                    Keys.onReturnPressed: details.openTrailer()
                    Keys.onEnterPressed: details.openTrailer()
                    Keys.onSelectPressed: details.openTrailer()
                    KeyNavigation.left: playButton
                    Keys.onUpPressed: backButton.forceActiveFocus()

                    contentItem: RowLayout {
                        spacing: 6
                        Item { Layout.fillWidth: true }
                        MaterialIcon { name: "ondemand_video"; size: 20 }
                        Label { textFormat: Text.PlainText; text: trailerButton.text; color: "white" }
                        Item { Layout.fillWidth: true }
                    }

                    background: Rectangle {
                        radius: 10
                        color: "transparent"
                        border.color: trailerButton.activeFocus ? "white" : Theme.primary
                        border.width: trailerButton.activeFocus ? 2 : 1
                    }
                }
            }

            BusyIndicator {
                objectName: "detailsSpinner"
                Layout.alignment: Qt.AlignHCenter
                visible: details.loading
                running: visible
                Material.accent: Theme.primary
            }

            Label {
                textFormat: Text.PlainText
                visible: !details.loading && details.plot.length > 0
                text: qsTr("Plot")
                font.bold: true
                font.pixelSize: 16
                color: "white"
            }

            Label {
                objectName: "plotText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: !details.loading && details.plot.length > 0
                text: details.plot
                wrapMode: Text.WordWrap
                color: Theme.dimmedText
            }

            Label {
                textFormat: Text.PlainText
                visible: !details.loading && details.cast.length > 0
                text: qsTr("Cast")
                font.bold: true
                font.pixelSize: 16
                color: "white"
            }

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: !details.loading && details.cast.length > 0
                text: details.cast
                wrapMode: Text.WordWrap
                color: Theme.dimmedText
            }

            Label {
                objectName: "noDetailsText"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: !details.loading && details.plot.length === 0 && details.cast.length === 0
                text: qsTr("No extra details available for this title.")
                wrapMode: Text.WordWrap
                color: Theme.dimmedText
            }
        }
    }

    Rectangle {
        objectName: "collapsedBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: page.collapsedHeight
        color: Theme.background
        opacity: Math.min(1, Math.max(0, scroller.contentY / (page.headerHeight - page.collapsedHeight)))

        Label {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 64
            anchors.right: parent.right
            text: details.title
            elide: Text.ElideRight
            font.bold: true
            color: "white"
        }
    }

    RoundButton {
        id: backButton

        objectName: "backButton"
        x: page.mirrored ? page.width - width - 8 : 8
        y: 8
        focusPolicy: Qt.StrongFocus
        Accessible.name: qsTr("Back")
        onClicked: page.close()
        Keys.onReturnPressed: page.close()
        Keys.onEnterPressed: page.close()
        Keys.onSelectPressed: page.close()
        Keys.onDownPressed: playButton.forceActiveFocus()

        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.5)
            border.color: backButton.activeFocus ? "white" : "transparent"
        }

        contentItem: MaterialIcon {
            name: page.mirrored ? "arrow_forward" : "arrow_back"
        }
    }
}
