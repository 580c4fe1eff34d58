#pragma once

#include "core/localization/locale_repository.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <utility>

class QQmlEngine;
class QJSEngine;

// The interface language: the user's choice (empty for "follow the system") and the language
// actually in force, with its reading direction.
class LocaleController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
    Q_PROPERTY(QString language READ language NOTIFY localeChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY localeChanged)

public:
    static const QStringList &supportedLanguages();

    // Not default-constructible, so QML uses the process-wide controller from create().
    LocaleController(LocaleRepository repository, QObject *parent);

    // The process-wide controller; set exactly once at start-up.
    static LocaleController *global();
    static void setGlobal(LocaleController *controller);
    static LocaleController *create(QQmlEngine *, QJSEngine *);

    QString locale() const { return m_locale; }
    QString language() const;
    bool rightToLeft() const { return language() == QLatin1String("ar"); }

    // The preferred system languages (BCP 47 names, most preferred first). Tests set them.
    void setSystemLanguages(const QStringList &languages);

    void load();
    // Returns false when the choice could not be stored; the new locale stays in force but
    // observers are not told, as with any failed write.
    Q_INVOKABLE bool setLocale(const QString &languageCode);

    // The stored choice when supported, else the first system language that is supported,
    // else Arabic.
    static QString resolveLanguage(const QString &chosen, const QStringList &systemLanguages);

    // Runs `redraw` in `receiver`'s context each time the texts of a new language are in
    // place; for objects that build texts in C++.
    template<typename Functor> static void onTextsRetranslated(QObject *receiver, Functor redraw)
    {
        if (LocaleController *controller = global())
            connect(controller, &LocaleController::textsRetranslated, receiver, std::move(redraw));
    }

    // Called once the catalogue of the language in force is installed.
    void announceTextsRetranslated() { emit textsRetranslated(); }

signals:
    void localeChanged();
    // The new language's texts are in place: objects that build texts in C++ re-emit them.
    void textsRetranslated();

private:
    LocaleRepository m_repository;
    QString m_locale;
    QStringList m_systemLanguages;
};
