#pragma once

#include <QObject>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The application root: the first screen chosen at start-up (the window shows nothing until
// it is set), whether that screen has what it shows (the dashboard its first load), and
// whether it has been drawn with it (work that can wait waits for that).
class TavrinApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(EntryScreen entryScreen READ entryScreen NOTIFY entryScreenChanged)
    Q_PROPERTY(bool firstScreenReady READ firstScreenReady NOTIFY firstScreenReadyChanged)
    Q_PROPERTY(bool firstScreenShown READ firstScreenShown NOTIFY firstScreenShownChanged)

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
    bool firstScreenReady() const { return m_firstScreenReady; }
    Q_INVOKABLE void markFirstScreenReady();
    bool firstScreenShown() const { return m_firstScreenShown; }
    void markFirstScreenShown();
    // Called once by the main window as it is created: its first size fits the screen.
    Q_INVOKABLE void fitToScreen(QWindow *window) const;

signals:
    void entryScreenChanged();
    void firstScreenReadyChanged();
    void firstScreenShownChanged();

private:
    // One root per process; QML reaches it through create().
    TavrinApp() = default;

    EntryScreen m_entryScreen = EntryScreen::None;
    bool m_firstScreenReady = false;
    bool m_firstScreenShown = false;
};
