pragma Singleton

import QtQuick

// The application's colours.
QtObject {
    readonly property color primary: "#6366F1"
    readonly property color secondary: "#8B5CF6"
    readonly property color background: "#0F111A"
    readonly property color surface: "#1E2532"
    readonly property color error: "#CF6679"
    readonly property color titleBar: "#141821"
    readonly property color dimmedText: Qt.rgba(1, 1, 1, 0.6)
    readonly property int themeAnimationMs: 200
}
