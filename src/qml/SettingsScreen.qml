import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// The sheets are components that a Loader in the sheet frame instantiates, which Qt 6.4 refuses
// for bound components (pragma ComponentBehavior: Bound), so they reach the page's ids as
// unbound components do.
// qmllint disable unqualified

// The application's preferences as a grid of cards. Most cards open a sheet that stores each
// choice at once; one opens the network diagnostics page and one asks whether to quit.
Page {
    id: page

    objectName: "settingsScreen"

    readonly property alias screenState: settingsState
    readonly property alias sheet: sheetFrame
    readonly property real cardSide: settingsState.cardSideFor(page.width)
    readonly property int cardsPerRow: settingsState.cardsPerRowFor(page.width)
    readonly property real rowWidth: Math.min(page.cardsPerRow, settingsState.cards.length) * (page.cardSide + 10) - 10

    // Every card's key leads somewhere; a key without a sheet or an action is a fault the
    // tests catch, not a card that silently does nothing.
    readonly property var sheets: ({
        "language": languageSheet,
        "contentFilter": contentFilterSheet,
        "sortOrder": sortOrderSheet,
        "continueWatching": continueWatchingSheet,
        "backgroundNotifications": backgroundNotificationsSheet,
        "decodingMode": decodingModeSheet,
        "streamMode": streamModeSheet,
        "subtitles": subtitleSheet,
        "parental": parentalSheet,
        "watchHistory": watchHistorySheet,
        "about": aboutSheet
    })

    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }

    // The card's title as the current language has it.
    function cardTitle(key) {
        for (const card of settingsState.cards) {
            if (card.key === key)
                return card.title
        }
        return ""
    }

    // The title is bound, so a language chosen in the open sheet renames it too.
    function openSheet(key, content) {
        sheetFrame.title = Qt.binding(() => page.cardTitle(key))
        sheetFrame.content = content
        sheetFrame.open()
    }

    // Returns false for a key that leads nowhere.
    function openCard(key) {
        if (key === "networkDiagnostics") {
            page.StackView.view.push(diagnosticsPage)
            return true
        }
        if (key === "exit") {
            exitDialog.open()
            return true
        }
        const content = page.sheets[key]
        if (!content) {
            console.error("Settings card without a sheet: " + key)
            return false
        }
        page.openSheet(key, content)
        return true
    }

    Keys.onEscapePressed: close()
    Keys.onBackPressed: close()

    background: Rectangle { color: Theme.background }

    SettingsScreenState {
        id: settingsState

        onMessageRequested: text => snackbar.show(text, 3000)
        onPinRequested: pinDialog.ask(settingsState.pinPrompt)
    }

    header: ScreenTitleBar {
        title: qsTr("Settings")
        onBackRequested: page.close()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: grid.implicitHeight + 28
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Flow {
            id: grid

            objectName: "cardGrid"
            x: (page.width - page.rowWidth) / 2
            y: 14
            width: page.rowWidth
            spacing: 10

            Repeater {
                model: settingsState.cards

                SettingCard {
                    required property var modelData

                    objectName: "card_" + modelData.key
                    width: page.cardSide
                    height: page.cardSide
                    symbol: modelData.icon
                    title: modelData.title
                    accent: modelData.accent
                    onClicked: page.openCard(modelData.key)
                }
            }
        }
    }

    SheetFrame {
        id: sheetFrame
    }

    Component { id: languageSheet; LanguageSheet { settings: settingsState } }
    Component { id: contentFilterSheet; ContentFilterSheet { settings: settingsState } }
    Component { id: sortOrderSheet; SortOrderSheet { settings: settingsState } }
    Component { id: continueWatchingSheet; ContinueWatchingSheet { settings: settingsState } }
    Component { id: backgroundNotificationsSheet; BackgroundNotificationsSheet { settings: settingsState } }
    Component { id: decodingModeSheet; DecodingModeSheet { settings: settingsState } }
    Component { id: streamModeSheet; StreamModeSheet { settings: settingsState } }
    Component { id: subtitleSheet; SubtitleSheet { settings: settingsState } }
    Component { id: parentalSheet; ParentalSheet { settings: settingsState } }
    Component { id: watchHistorySheet; WatchHistorySheet { settings: settingsState } }
    Component { id: aboutSheet; AboutSheet { settings: settingsState } }
    Component { id: diagnosticsPage; NetworkDiagnosticsScreen {} }

    PinDialog {
        id: pinDialog

        onEntered: text => settingsState.submitPin(text)
        onCancelled: settingsState.cancelPin()
    }

    ConfirmDialog {
        id: exitDialog

        objectName: "exitDialog"
        title: qsTr("Exit app?")
        question: qsTr("Are you sure you want to close Tavrin Player?")
        confirmText: qsTr("Exit")
        onAccepted: settingsState.exitApplication()
    }

    Snackbar {
        id: snackbar
    }
}
