#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a key does on the player page, from the page's context alone; the page carries the
// action out. One table covers the open drawer, the drawer's search field, live and other
// pages and a focused top-bar button.
class PlayerKeyMap : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its key map.")

public:
    enum class Action
    {
        // Not used here: the key goes on to the focused element.
        ignore,
        closeDrawer,
        drawerUp,
        drawerDown,
        activateDrawerSelection,
        nextEntry,
        previousEntry,
        seekForward,
        seekBackward,
        headerFocusForward,
        headerFocusBackward,
        activateHeaderButton,
        togglePause,
        play,
        pause,
        toggleDrawer,
        toggleFullScreen,
    };
    Q_ENUM(Action)

    struct Context
    {
        bool drawerOpen = false;
        bool searchFocused = false;
        bool live = false;
        bool headerFocused = false;
    };

    using QObject::QObject;

    // Held keys repeat nothing: an auto-repeated press is ignored.
    static Action actionFor(const Context &context, int key, bool autoRepeat);
    static bool isHandled(Action action) { return action != Action::ignore; }

private:
    static Action drawerAction(const Context &context, int key);
    static Action pageAction(const Context &context, int key);
};
