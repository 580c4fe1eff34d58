import QtQuick
import QtQuick.Controls.Material

// The stack of pages. The dashboard at its base is told when a page covers it and when it is
// shown again.
StackView {
    id: stack

    property Item dashboard: null
    readonly property bool dashboardShown: stack.dashboard !== null
                                           && stack.currentItem === stack.dashboard && !stack.busy

    anchors.fill: parent
    focus: true

    onDashboardShownChanged: {
        if (!stack.dashboard)
            return
        stack.dashboard.onTop = stack.dashboardShown
        if (stack.dashboardShown)
            stack.dashboard.activated()
    }
}
