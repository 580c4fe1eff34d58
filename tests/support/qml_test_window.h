#pragma once

#include <QQuickItem>
#include <QQuickView>
#include <QVariantMap>
#include <memory>

class LocaleController;

// A Qt Quick view for UI tests: Material style, the application's QML module, a fresh
// process-wide locale controller with the given system languages, and helpers to find items
// and save screenshots.
class QmlTestWindow
{
public:
    explicit QmlTestWindow(const QStringList &systemLanguages = {QStringLiteral("en-US")});
    ~QmlTestWindow();

    // Loads "qrc:/qt/qml/Tavrin/qml/<name>.qml" as the root item; false with a message on error.
    bool load(const QString &name, const QVariantMap &initialProperties = {});

    QQuickView &view() { return m_view; }
    QQuickItem *root() const { return m_view.rootObject(); }
    LocaleController *locale() const { return m_locale; }

    template<typename T = QQuickItem> T *find(const QString &objectName) const
    {
        return root() ? root()->findChild<T *>(objectName) : nullptr;
    }

    // The first item under the root whose QML type name starts with `typeName`.
    QQuickItem *findByType(const QString &typeName) const;

    // Saves the window as build/artifacts/<name>.png.
    void saveScreenshot(const QString &name);

private:
    QQuickView m_view;
    LocaleController *m_locale;
};
