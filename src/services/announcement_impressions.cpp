/*
 * Decides whether an announcement may be shown once more, from two preferences kept per id: a
 * dismissed flag and a count of showings. takeImpression() checks the flag, then compares and
 * raises the count in one store update. Records with an unusable id or limit, and failed count
 * writes, end in a ServiceError.
 */
#include "services/announcement_impressions.h"

#include "platform/preference_store.h"
#include "services/service_error.h"
#include "services/service_url.h"

#include <QJsonValue>

namespace {

QString announcementKey(const QString &id, const char *suffix)
{
    return QStringLiteral("kestro_announcement_") + id + QLatin1String(suffix);
}

} // namespace

QString AnnouncementImpressions::dismissedKey(const QString &id)
{
    return announcementKey(id, "_dismissed");
}

QString AnnouncementImpressions::impressionsKey(const QString &id)
{
    return announcementKey(id, "_impressions");
}

QString AnnouncementImpressions::idOf(const AnnouncementRecord &record)
{
    const QJsonValue id = record.value(QLatin1String("id"));
    // Text and numbers are both accepted, and the number 42 shares its keys with the text "42".
    if (!id.isString() && !id.isDouble())
        throw ServiceError(QStringLiteral("Announcement without an id"));
    return id.toVariant().toString();
}

qint64 AnnouncementImpressions::maxImpressionsOf(const AnnouncementRecord &record)
{
    const QJsonValue max = record.value(QLatin1String("max_impressions"));
    // Only a missing field gets the default; an explicit null goes on and throws.
    if (max.isUndefined())
        return kDefaultMaxImpressions;
    const double number = max.toDouble(-0.5);
    // 3.0 passes as 3, while 2.5 throws.
    if (!max.isDouble() || number != double(qint64(number)))
        throw ServiceError(QStringLiteral("\"max_impressions\" is not an integer"));
    return qint64(number);
}

bool AnnouncementImpressions::takeImpression(const AnnouncementRecord &record)
{
    const QString id = idOf(record);
    const qint64 max = maxImpressionsOf(record);
    if (isDismissed(id))
        return false;
    bool granted = false;
    // With a limit of 3, stored counts 0, 1 and 2 are granted and become 1, 2 and 3; after that
    // the count stays at 3 and the answer is false. A value of another type counts as 0.
    const bool stored =
        ServiceUrl::requirePreferences()->update(impressionsKey(id), [&](const QVariant &count) {
            const qint64 shown = count.typeId() == QMetaType::LongLong ? count.toLongLong() : 0;
            granted = shown < max;
            return granted ? QVariant(shown + 1) : count;
        });
    // A showing is granted only once its count has been stored.
    if (!stored)
        throw ServiceError(QStringLiteral("Preference store write failed"));
    return granted;
}

void AnnouncementImpressions::dismiss(const QString &id)
{
    ServiceUrl::requirePreferences()->setBool(dismissedKey(id), true);
}

bool AnnouncementImpressions::isDismissed(const QString &id)
{
    return ServiceUrl::requirePreferences()->getBool(dismissedKey(id)).value_or(false);
}

qint64 AnnouncementImpressions::impressions(const QString &id)
{
    return ServiceUrl::requirePreferences()->getInt(impressionsKey(id)).value_or(0);
}
