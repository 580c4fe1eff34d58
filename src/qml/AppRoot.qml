pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import Tavrin

// The navigator every screen lives on. The reading direction follows the interface language.
Item {
    id: root

    required property int entryScreen
    readonly property alias navigator: stack
    readonly property bool mirrored: LayoutMirroring.enabled

    LayoutMirroring.enabled: LocaleController.rightToLeft
    LayoutMirroring.childrenInherit: true

    StackView {
        id: stack

        anchors.fill: parent
        focus: true
        initialItem: root.entryScreen === TavrinApp.ConnectionError ? connectionErrorPage : dashboardPage
    }

    Component {
        id: connectionErrorPage

        ConnectionErrorScreen {
            onSignedIn: stack.replace(null, dashboardPage)
        }
    }

    Component {
        id: dashboardPage

        DashboardScreen {}
    }
}
