/*
 * Loads one language's text catalogue from the application's embedded resources into a translator
 * that the object owns. The lookup function checks the code first and throws for one outside the
 * supported list; the constructor makes no such check and only logs when no catalogue loads.
 */
#include "l10n/app_localizations.h"

#include "platform/logging_categories.h"

#include <QStringList>
#include <stdexcept>

AppLocalizations::AppLocalizations(QString localeName)
    : m_localeName(std::move(localeName)), m_translator(std::make_unique<QTranslator>())
{
    // For "de" the resource is ":/i18n/tavrin_de.qm". After a failed load the object is still
    // complete, with an empty translator.
    if (!m_translator->load(QStringLiteral(":/i18n/tavrin_%1.qm").arg(m_localeName)))
        qCInfo(lcUi).noquote() << "Text catalogue missing for" << m_localeName;
}

bool AppLocalizations::isSupported(const QString &languageCode)
{
    // The match is exact and case-sensitive: "de" passes, "DE" and "de_DE" do not.
    static const QStringList supported{QStringLiteral("ar"), QStringLiteral("de"),
                                       QStringLiteral("en")};
    return supported.contains(languageCode);
}

std::unique_ptr<AppLocalizations>
AppLocalizations::lookupAppLocalizations(const QString &languageCode)
{
    if (isSupported(languageCode))
        return std::make_unique<AppLocalizations>(languageCode);
    const QString message =
        QStringLiteral(
            "AppLocalizations.delegate failed to load unsupported locale \"%1\". This is "
            "likely an issue with the localizations generation tool. Please file an issue "
            "on GitHub with a reproducible sample app and the gen-l10n configuration "
            "that was used.")
            .arg(languageCode);
    throw std::invalid_argument(message.toStdString());
}
