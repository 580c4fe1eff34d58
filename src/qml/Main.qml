import QtQuick
import Tavrin

// A plain Qt Quick window: the Material colours of the controls shown in it come from the
// program's style configuration.
Window {
    id: window

    width: 1280
    height: 760
    minimumWidth: 800
    minimumHeight: 500
    // Shown once its first screen has what it shows (the dashboard its first load), so that
    // its first frame is that screen, not a spinner drawn while the replies wait for the
    // drawing to end. A slow service does not keep it hidden for long.
    visible: TavrinApp.firstScreenReady || readyTimeLimit.reached
    title: "Tavrin Player"
    color: Theme.background

    Component.onCompleted: TavrinApp.fitToScreen(window)

    Timer {
        id: readyTimeLimit

        property bool reached: false

        interval: 500
        running: TavrinApp.entryScreen !== TavrinApp.None
        onTriggered: reached = true
    }

    // The window stays empty until start-up has chosen the first screen.
    Loader {
        anchors.fill: parent
        // The loader is a focus scope: without focus no screen below it gets any key.
        focus: true
        active: TavrinApp.entryScreen !== TavrinApp.None
        sourceComponent: AppRoot {
            entryScreen: TavrinApp.entryScreen
        }
    }
}
