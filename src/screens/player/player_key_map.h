#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a key does on the player page. The page carries the action out.
class PlayerKeyMap : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its key map.")

public:
    enum class Action
    {
        none,
        nextEntry,
        previousEntry,
        seekForward,
        seekBackward,
        togglePause,
        toggleFullScreen,
    };
    Q_ENUM(Action)

    using QObject::QObject;

    // Held keys repeat nothing; seeking keys do nothing on a live entry (the key goes on).
    static Action actionFor(int key, bool autoRepeat, bool live);
};
