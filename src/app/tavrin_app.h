#pragma once

#include <QObject>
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

signals:
    void entryScreenChanged();

private:
    // One root per process; QML reaches it through create().
    TavrinApp() = default;

    EntryScreen m_entryScreen = EntryScreen::None;
};
