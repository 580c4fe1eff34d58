import QtQuick

Window {
    width: 1280
    height: 760
    visible: true
    color: "#101418"
    title: "Tavrin start-up reference"

    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 32
        text: "Tavrin Player"
    }
}
