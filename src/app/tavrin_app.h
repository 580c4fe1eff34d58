#pragma once

#include <QObject>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The application root: the first screen chosen at start-up. The window shows nothing until
// it is set.
class TavrinApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(EntryScreen entryScreen READ entryScreen NOTIFY entryScreenChanged)

public:
    enum class EntryScreen
    {
        None,
        Dashboard,
        ConnectionError
    };
    Q_ENUM(EntryScreen)

    static TavrinApp *instance();
    static TavrinApp *create(QQmlEngine *, QJSEngine *);

    EntryScreen entryScreen() const { return m_entryScreen; }
    void setEntryScreen(EntryScreen screen);
    // Called once by the main window as it is created: its first size fits the screen.
    Q_INVOKABLE void fitToScreen(QWindow *window) const;

signals:
    void entryScreenChanged();

private:
    // One root per process; QML reaches it through create().
    TavrinApp() = default;

    EntryScreen m_entryScreen = EntryScreen::None;
};
