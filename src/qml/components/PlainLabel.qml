import QtQuick

// A text that assistive technologies read, as a Label of Qt Quick Controls is; the first screen
// is built without those controls. Plain text: what it shows may come from a playlist or the
// service, and markup there must never load a picture or restyle the screen.
Text {
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
