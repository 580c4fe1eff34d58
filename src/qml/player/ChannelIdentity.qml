import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// A live channel's logo and name over the picture, and the programme now playing once the
// guide has told it.
RowLayout {
    id: identity

    required property string name
    required property string logo
    property string programme

    objectName: "channelIdentity"
    spacing: 10

    Rectangle {
        objectName: "channelLogo"
        implicitWidth: 36
        implicitHeight: 36
        radius: 6
        visible: identity.logo.length > 0
        color: logoImage.status === Image.Error ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
        clip: true

        Image {
            id: logoImage

            anchors.fill: parent
            source: identity.logo
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2

        Label {
            objectName: "channelName"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: identity.name
            font.bold: true
            font.pixelSize: 16
            color: "white"
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }

        Label {
            objectName: "nowPlayingTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: identity.programme
            font.pixelSize: 13
            color: Theme.dimmedText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }
}
