import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// The card of a dialog or of a list that drops down. Qt Quick's software renderer leaves the
// Material style's own popup background undrawn (the page shows through the popup), so the
// card is drawn here, with the style's shadow wherever the scene graph can draw it.
Rectangle {
    radius: 2
    color: Material.dialogColor
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown
    layer.effect: ElevationEffect {
        elevation: 24
    }
}
