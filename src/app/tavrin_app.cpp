/*
 * Holds the start-up progress that C++ and QML share in one static object. Each setter stores its
 * value before it emits and stays silent on a repeat, so both first-screen flags change once at
 * most.
 */
#include "app/tavrin_app.h"

#include "app/window_fit.h"

#include <QQmlEngine>

TavrinApp *TavrinApp::instance()
{
    static TavrinApp root;
    return &root;
}

TavrinApp *TavrinApp::create(QQmlEngine *, QJSEngine *)
{
    // Otherwise the QML engine would own the static object and try to delete it.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void TavrinApp::setEntryScreen(EntryScreen screen)
{
    if (m_entryScreen == screen)
        return;
    m_entryScreen = screen;
    emit entryScreenChanged();
}

void TavrinApp::markFirstScreenReady()
{
    if (m_firstScreenReady)
        return;
    m_firstScreenReady = true;
    emit firstScreenReadyChanged();
}

void TavrinApp::markFirstScreenShown()
{
    if (m_firstScreenShown)
        return;
    m_firstScreenShown = true;
    emit firstScreenShownChanged();
}

void TavrinApp::fitToScreen(QWindow *window) const
{
    WindowFit::apply(window);
}
