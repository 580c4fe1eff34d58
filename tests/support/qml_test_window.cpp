/*
 * Shows one QML component in a real window for UI tests. The constructor prepares style, import
 * path and locale, load() creates the root item and waits until the window is exposed, and the
 * find and screenshot helpers work on what was loaded. The locale controller is global to the
 * process, so the lifetimes of two such windows must not overlap.
 */
#include "support/qml_test_window.h"

#include "app/startup.h"
#include "core/localization/locale_controller.h"
#include "support/visual_tree.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtTest>

QmlTestWindow::QmlTestWindow(const QStringList &systemLanguages)
{
    // The style can be chosen once per process, before the first Controls import.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        return true;
    }();
    Q_UNUSED(styled);
    m_view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_view.setResizeMode(QQuickView::SizeRootObjectToView);
    m_view.resize(1280, 720);
    m_view.setColor(QColor(0x0F, 0x11, 0x1A));
    LocaleController::setGlobal(nullptr);
    Startup::setUpLocale(m_view.engine());
    // From here on this window owns the global controller and deletes it in the destructor.
    m_locale = LocaleController::global();
    m_locale->setSystemLanguages(systemLanguages);
}

QmlTestWindow::~QmlTestWindow()
{
    // Unloading destroys the root item first, so no binding in it can reach the controller deleted
    // below.
    m_view.setSource(QUrl());
    LocaleController::setGlobal(nullptr);
    delete m_locale;
}

bool QmlTestWindow::load(const QString &name, const QVariantMap &initialProperties)
{
    const QUrl url(QStringLiteral("qrc:/qt/qml/Tavrin/qml/%1.qml").arg(name));
    // Initial properties apply only while the root item is being created, so they must be set
    // before the source.
    m_view.setInitialProperties(initialProperties);
    m_view.setSource(url);
    if (m_view.status() != QQuickView::Ready) {
        for (const QQmlError &error : m_view.errors())
            qWarning().noquote() << error.toString();
        return false;
    }
    m_view.show();
    return QTest::qWaitForWindowExposed(&m_view);
}

QQuickItem *QmlTestWindow::findByType(const QString &typeName) const
{
    return VisualTree::find(root(), [&](QQuickItem *item) {
        // The class name of a QML type carries a generated suffix, as in Button_QMLTYPE_12, so
        // only its start is compared.
        return QString::fromLatin1(item->metaObject()->className()).startsWith(typeName);
    });
}

void QmlTestWindow::saveScreenshot(const QString &name)
{
    QDir().mkpath(QStringLiteral(TAVRIN_ARTIFACTS_DIR));
    QTest::qWait(50);
    m_view.grabWindow().save(QStringLiteral(TAVRIN_ARTIFACTS_DIR "/%1.png").arg(name));
}
