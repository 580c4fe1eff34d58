#pragma once

#include "app/tavrin_app.h"

#include <QCoroTask>

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

// The start-up sequence after the toolkit and the platform adapters are ready.
class Startup
{
public:
    // Loads the playback engine's library once; on failure prints why and returns false.
    // The program calls it before it creates any window.
    static bool initialiseMediaEngine();

    // Opens the main window with its first screen. Returns the process exit code to use when
    // start-up cannot go on, 0 otherwise.
    static QCoro::Task<int> run(QQmlApplicationEngine *engine);

    // The dashboard when a token is stored; otherwise the result of a device sign-in.
    static QCoro::Task<TavrinApp::EntryScreen> resolveEntryScreen();

    // The same, and for the dashboard its first service calls are sent at once: their replies
    // then arrive while the window and the dashboard are being built.
    static QCoro::Task<TavrinApp::EntryScreen> resolveEntryScreenAndPreload();

    // Creates the process-wide locale controller, loads the stored choice and keeps the
    // engine's catalogues in step with it.
    static void setUpLocale(QQmlEngine *engine);

    // Marks the first screen shown at the first frame `window` draws once that screen has its
    // content.
    static void markFirstScreenShownOnceDrawn(QQuickWindow *window);

    // The background announcement set-up; a desktop without a notification service or a
    // scheduler leaves one console line and nothing else.
    static QCoro::Task<void> setUpBackgroundNotifications();
};
