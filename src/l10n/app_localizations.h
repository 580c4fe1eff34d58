#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

// The catalogue of interface texts for one language. English is the source language; the
// German and Arabic catalogues translate every message.
class AppLocalizations
{
public:
    explicit AppLocalizations(QString localeName);

    QString localeName() const { return m_localeName; }
    // The compiled catalogue; English needs none and yields an empty translator.
    QTranslator *translator() const { return m_translator.get(); }

    // "ar", "de" or "en"; any other code throws std::invalid_argument.
    static std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &languageCode);
    static bool isSupported(const QString &languageCode);

private:
    QString m_localeName;
    std::unique_ptr<QTranslator> m_translator;
};
