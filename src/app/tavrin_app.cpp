#include "app/tavrin_app.h"

#include <QQmlEngine>

TavrinApp *TavrinApp::instance()
{
    static TavrinApp root;
    return &root;
}

TavrinApp *TavrinApp::create(QQmlEngine *, QJSEngine *)
{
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
