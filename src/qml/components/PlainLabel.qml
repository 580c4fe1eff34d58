import QtQuick

// A text that assistive technologies read, as a Label of Qt Quick Controls is; the first screen
// is built without those controls.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
