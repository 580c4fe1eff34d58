/*
 * Works out the interface language from the user's choice and the system's list. Only those two
 * inputs are kept: language() resolves them anew at each call, so after a change to either,
 * localeChanged is enough for readers to catch up. C++ and QML share the one instance handed to
 * setGlobal().
 */
#include "core/localization/locale_controller.h"

#include <QLocale>
#include <QQmlEngine>
#include <stdexcept>

namespace {
LocaleController *g_controller = nullptr;

QString languageCodeOf(const QString &name)
{
    // QLocale normalises the name first: "de-AT" becomes "de_AT", then "de". A name it does not
    // know turns into "C", which no supported language matches.
    return QLocale(name).name().section(QLatin1Char('_'), 0, 0);
}
} // namespace

const QStringList &LocaleController::supportedLanguages()
{
    static const QStringList languages{QStringLiteral("ar"), QStringLiteral("en"),
                                       QStringLiteral("de")};
    return languages;
}

LocaleController::LocaleController(LocaleRepository repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_systemLanguages(QLocale::system().uiLanguages())
{}

LocaleController *LocaleController::global()
{
    return g_controller;
}

void LocaleController::setGlobal(LocaleController *controller)
{
    // Null is accepted at any time and clears the pointer, after which another controller can be
    // set.
    if (g_controller && controller)
        throw std::logic_error("globalLocaleController is already set");
    g_controller = controller;
}

LocaleController *LocaleController::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(g_controller, QJSEngine::CppOwnership);
    return g_controller;
}

QString LocaleController::resolveLanguage(const QString &chosen, const QStringList &systemLanguages)
{
    const QStringList &supported = supportedLanguages();
    if (!chosen.isEmpty()) {
        const QString code = languageCodeOf(chosen);
        // An unsupported choice does not move on to the system languages: "fr" gives "ar" even
        // where the system prefers German.
        return supported.contains(code) ? code : supported.first();
    }
    for (const QString &candidate : systemLanguages) {
        QString code = languageCodeOf(candidate);
        if (supported.contains(code))
            return code;
    }
    return supported.first();
}

QString LocaleController::language() const
{
    return resolveLanguage(m_locale, m_systemLanguages);
}

void LocaleController::setSystemLanguages(const QStringList &languages)
{
    m_systemLanguages = languages;
    emit localeChanged();
}

void LocaleController::load()
{
    m_locale = m_repository.loadLocale();
    emit localeChanged();
}

bool LocaleController::setLocale(const QString &languageCode)
{
    m_locale = languageCode;
    if (!m_repository.saveLocale(languageCode))
        return false;
    emit localeChanged();
    return true;
}
