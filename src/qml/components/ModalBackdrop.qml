import QtQuick

// What a modal dialog lays over the page: the page darkened. The style's own veil is grey (light
// grey inside the window's overlay) and washed the dark pages out instead.
Rectangle {
    color: Qt.rgba(0, 0, 0, 0.6)
}
