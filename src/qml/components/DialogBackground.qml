import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// A dialog's card. Qt Quick's software renderer leaves the Material style's own dialog
// background undrawn (the page shows through the dialog), so the card is drawn here, with the
// style's shadow wherever the scene graph can draw it.
Rectangle {
    radius: 2
    color: Material.dialogColor
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    layer.effect: ElevationEffect {
        elevation: 24
    }
}
