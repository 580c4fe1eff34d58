/*
 * Reads and writes the content preferences through the platform's preference store and sorts
 * channel lists by a given order. The store is fetched anew on each call and may be null; getters
 * then return their defaults and setters do nothing. applySort touches no preference, so the
 * caller passes the order in.
 */
#include "services/content_prefs_service.h"

#include "platform/platform_registry.h"

#include <algorithm>
#include <numeric>

namespace {

// The fallback is used both when there is no store and when the store has no value for the key. A
// stored empty text is returned as it is.
QString readText(const char *key, const char *fallback)
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    const std::optional<QString> stored =
        preferences ? preferences->getText(QString::fromLatin1(key)) : std::nullopt;
    return stored.value_or(QString::fromLatin1(fallback));
}

void writeText(const char *key, const QString &value)
{
    if (PreferenceStore *preferences = PlatformRegistry::instance().preferences())
        preferences->setText(QString::fromLatin1(key), value);
}

// Sorting compares each entry's lower-cased name many times; computing it once per entry
// keeps a 200 000-entry sort fast.
ChannelList sortedByName(const ChannelList &items, bool descending)
{
    // keys runs parallel to items. A name that is missing or not a string gives an empty key,
    // which sorts first in ascending order and last in descending.
    QList<QString> keys;
    keys.reserve(items.size());
    for (const ChannelEntry &entry : items)
        keys << entry.value(QLatin1String("name")).toString().toLower();
    // Sorts indexes instead of entries, so keys and items stay in step. For names "b", "A" the
    // keys are "b", "a" and order becomes {1, 0}.
    std::vector<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        // Both directions must stay strict, with equal keys giving false, as std::sort requires.
        const int comparison = QString::compare(keys.at(a), keys.at(b));
        return descending ? comparison > 0 : comparison < 0;
    });
    ChannelList result;
    result.reserve(items.size());
    for (qsizetype index : order)
        result << items.at(index);
    return result;
}

} // namespace

QString ContentPrefsService::getSortOrder()
{
    return readText(kSortOrderKey, "default");
}

void ContentPrefsService::setSortOrder(const QString &value)
{
    writeText(kSortOrderKey, value);
}

QString ContentPrefsService::getContentFilter()
{
    return readText(kContentFilterKey, "all");
}

void ContentPrefsService::setContentFilter(const QString &value)
{
    writeText(kContentFilterKey, value);
}

bool ContentPrefsService::getContinueWatchingEnabled()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences)
        return true;
    // Continue watching counts as on until false has been stored.
    return preferences->getBool(QString::fromLatin1(kContinueWatchingKey)).value_or(true);
}

void ContentPrefsService::setContinueWatchingEnabled(bool value)
{
    if (PreferenceStore *preferences = PlatformRegistry::instance().preferences())
        preferences->setBool(QString::fromLatin1(kContinueWatchingKey), value);
}

ChannelList ContentPrefsService::applySort(const ChannelList &items, const QString &sortOrder)
{
    if (sortOrder == QLatin1String("name_desc"))
        return sortedByName(items, true);
    if (sortOrder == QLatin1String("added_desc")) {
        ChannelList reversed(items.crbegin(), items.crend());
        return reversed;
    }
    if (sortOrder == QLatin1String("added_asc") || sortOrder == QLatin1String("default"))
        return items;
    // Reached by "name_asc" and by any value not matched above.
    return sortedByName(items, false);
}
