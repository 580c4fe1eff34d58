import QtQuick
import Tavrin

// A logo or poster through the artwork cache, centred and shrunk to fit when larger, or with
// `crop` filling the item. The children are the placeholder, shown while the picture is
// missing, loading or failed.
Item {
    id: root

    property string address
    // Edge of a square picture centred in the item; 0 fills the item.
    property real pictureSize: 0
    // Rounds the picture's own corners, as its frame's.
    property int cornerRadius: 0
    // Fills the item without distortion, cut to its shape; the picture is read once at a
    // fixed size, so resizing the item never requests it again.
    property bool crop: false
    readonly property bool loaded: picture.status === Image.Ready
    default property alias placeholder: placeholderArea.data
    readonly property int kCropSourceEdge: 1280

    Image {
        id: picture

        objectName: "artwork"
        anchors.centerIn: parent
        width: root.pictureSize > 0 ? root.pictureSize : root.width
        height: root.pictureSize > 0 ? root.pictureSize : root.height
        asynchronous: true
        fillMode: root.crop ? Image.PreserveAspectCrop : Image.Pad
        source: Artwork.source(root.address, Math.round(root.cornerRadius * Screen.devicePixelRatio))
        // One binding, so width and height change together; Qt.size's QSizeF becomes a QSize.
        sourceSize: root.crop ? Qt.size(root.kCropSourceEdge, root.kCropSourceEdge) // qmllint disable type
                              : Qt.size(Math.max(1, Math.ceil(width)), Math.max(1, Math.ceil(height))) // qmllint disable type
        visible: root.loaded
    }

    Item {
        id: placeholderArea

        objectName: "placeholder"
        anchors.fill: parent
        visible: !root.loaded
    }
}
