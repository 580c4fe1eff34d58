/*
 * Keeps the chosen language as one text entry in the preference store, which is fetched from the
 * registry on every call. With no store registered, loading gives an empty text and saving returns
 * false.
 */
#include "core/localization/locale_repository.h"

#include "platform/platform_registry.h"

QString LocaleRepository::loadLocale() const
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences)
        return {};
    return preferences->getText(QString::fromLatin1(kSelectedLocaleKey)).value_or(QString());
}

bool LocaleRepository::saveLocale(const QString &languageCode) const
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences)
        return false;
    const QString key = QString::fromLatin1(kSelectedLocaleKey);
    return languageCode.isEmpty() ? preferences->remove(key)
                                  : preferences->setText(key, languageCode);
}
