pragma ComponentBehavior: Bound

import QtQuick
import Tavrin

// The navigator every screen lives on. The reading direction follows the interface language.
// The dashboard is drawn before the navigator exists: the navigator is a control of Qt Quick
// Controls, whose modules load on the engine's loader thread once the first screen has been
// drawn. Asked for earlier (a page opened at once), it is made on the spot.
Item {
    id: root

    required property int entryScreen
    // The StackView, once made.
    property Item navigator: null
    property Item firstScreen: null
    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property url navigatorFile: Qt.resolvedUrl("Navigator.qml")
    property Component preparedNavigator: null

    LayoutMirroring.enabled: LocaleController.rightToLeft
    LayoutMirroring.childrenInherit: true

    function contains(ancestor, item) {
        for (let step = item; step; step = step.parent) {
            if (step === ancestor)
                return true
        }
        return false
    }

    function makeDashboard(parentItem) {
        // Sized by binding: the same size before the navigator holds it and on it.
        const dashboard = dashboardPage.createObject(parentItem, {
            "width": Qt.binding(() => root.width),
            "height": Qt.binding(() => root.height)
        }) as DashboardScreen
        dashboard.pageRequested.connect((component, args) => root.ensureNavigator().push(component, args))
        return dashboard
    }

    // The navigator, with the dashboard already drawn at its base.
    function makeNavigator(component) {
        // Moving the dashboard onto the navigator moves the keyboard focus with it, and the
        // focused control would lose its ring: the focus is given back as it was.
        const focused = root.Window.activeFocusItem
        const moved = focused !== null && root.contains(root.firstScreen, focused)
        const button = focused as PlainButton
        const ringShown = moved && button !== null && button.visualFocus
        root.navigator = component.createObject(root, {
            "initialItem": root.firstScreen,
            "dashboard": root.firstScreen
        })
        if (moved) {
            focused.focus = false
            focused.forceActiveFocus(ringShown ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
        return root.navigator
    }

    function ensureNavigator() {
        return root.navigator ?? root.makeNavigator(Qt.createComponent(root.navigatorFile))
    }

    // Compiles the navigator's types on the loader thread, then makes it.
    function prepareNavigator() {
        if (root.navigator || root.preparedNavigator)
            return
        root.preparedNavigator = Qt.createComponent(root.navigatorFile, Component.Asynchronous, root)
        const makeWhenReady = () => {
            if (root.preparedNavigator.status === Component.Error)
                console.error(root.preparedNavigator.errorString())
            else if (root.preparedNavigator.status === Component.Ready && !root.navigator)
                root.makeNavigator(root.preparedNavigator)
        }
        if (root.preparedNavigator.status === Component.Loading)
            root.preparedNavigator.statusChanged.connect(makeWhenReady)
        else
            makeWhenReady()
    }

    // Signing in replaces the connection error screen (the navigator's own, so it goes with
    // it) by the dashboard.
    function signedIn() {
        root.firstScreen = root.makeDashboard(root.navigator)
        root.navigator.dashboard = root.firstScreen
        root.navigator.replace(null, root.firstScreen)
    }

    Component.onCompleted: {
        if (root.entryScreen === TavrinApp.ConnectionError) {
            root.navigator = Qt.createComponent(root.navigatorFile).createObject(root, {
                "initialItem": String(Qt.resolvedUrl("ConnectionErrorScreen.qml"))
            })
            root.navigator.currentItem.signedIn.connect(root.signedIn)
            return
        }
        root.firstScreen = root.makeDashboard(root)
        root.firstScreen.focus = true
        if (TavrinApp.firstScreenShown)
            root.makeNavigator(Qt.createComponent(root.navigatorFile))
        root.firstScreen.activated()
    }

    Connections {
        target: TavrinApp

        function onFirstScreenShownChanged() {
            root.prepareNavigator()
        }
    }

    Component {
        id: dashboardPage

        DashboardScreen {}
    }
}
