import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T

// A brief message at the bottom of the window.
ToolTip {
    objectName: "snackbar"
    parent: T.Overlay.overlay
    x: (parent.width - width) / 2
    y: parent.height - height - 64
}
