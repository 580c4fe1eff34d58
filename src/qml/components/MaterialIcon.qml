import QtQuick

// One glyph of the Material icon font, by its ligature name.
Text {
    textFormat: Text.PlainText
    property string name
    property int size: 24

    text: name
    font.family: "Material Icons"
    font.pixelSize: size
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
