import QtQuick
import QtQuick.Controls

// A brief message at the bottom of the window.
ToolTip {
    objectName: "snackbar"
    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: parent.height - height - 64
}
