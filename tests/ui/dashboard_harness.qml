import QtQuick
import QtQuick.Controls
import Tavrin

// The dashboard as the application shows it: the base page of a navigator, mirrored for
// right-to-left languages.
Item {
    property bool rightToLeft: false
    readonly property alias navigator: stack

    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: DashboardScreen {}
    }
}
