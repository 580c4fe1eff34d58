import QtQuick
import Tavrin

// The dashboard as the application shows it: the first screen of the application's root, then
// the base page of its navigator, mirrored for right-to-left languages.
Item {
    property bool rightToLeft: false
    readonly property alias appRoot: appRoot
    readonly property Item navigator: appRoot.navigator

    AppRoot {
        id: appRoot

        anchors.fill: parent
        focus: true
        entryScreen: TavrinApp.Dashboard
        LayoutMirroring.enabled: parent.rightToLeft
    }
}
