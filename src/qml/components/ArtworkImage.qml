import QtQuick
import Tavrin

// A logo or poster through the artwork cache, centred and shrunk to fit when larger. The
// children are the placeholder, shown while the picture is missing, loading or failed.
Item {
    id: root

    property string address
    // Edge of a square picture centred in the item; 0 fills the item.
    property real pictureSize: 0
    readonly property bool loaded: picture.status === Image.Ready
    default property alias placeholder: placeholderArea.data

    Image {
        id: picture

        objectName: "artwork"
        anchors.centerIn: parent
        width: root.pictureSize > 0 ? root.pictureSize : root.width
        height: root.pictureSize > 0 ? root.pictureSize : root.height
        asynchronous: true
        fillMode: Image.Pad
        source: Artwork.source(root.address)
        // One binding, so width and height change together; Qt.size's QSizeF becomes a QSize.
        sourceSize: Qt.size(Math.max(1, Math.ceil(width)), Math.max(1, Math.ceil(height))) // qmllint disable type
        visible: root.loaded
    }

    Item {
        id: placeholderArea

        objectName: "placeholder"
        anchors.fill: parent
        visible: !root.loaded
    }
}
