import QtQuick
import QtQuick.Controls.Material
import Tavrin

ApplicationWindow {
    id: window

    width: 1280
    height: 760
    minimumWidth: 800
    minimumHeight: 500
    visible: true
    title: "Tavrin Player"
    color: Theme.background

    Material.theme: Material.Dark
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.background: Theme.background
    Material.foreground: "white"

    Component.onCompleted: TavrinApp.fitToScreen(window)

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
