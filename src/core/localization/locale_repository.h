#pragma once

#include <QString>

// Stores the interface language the user chose: a language code, or nothing for
// "System language".
class LocaleRepository
{
public:
    static constexpr auto kSelectedLocaleKey = "selected_locale";

    // The stored language code; empty when none (or an empty text) is stored.
    QString loadLocale() const;
    // Empty removes the choice. Returns false when the store could not be written.
    bool saveLocale(const QString &languageCode) const;
};
