import QtQuick
import QtQuick.Controls.Material

// The hint of a title bar button: its name. Made when first shown, so that the first screen
// needs no control of Qt Quick Controls.
ToolTip {
    objectName: "titleBarHint"
}
