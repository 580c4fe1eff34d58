#pragma once

#include "services/announcement_record.h"

#include <QString>
#include <optional>

// How often each announcement was shown and whether the user closed it, under
// "kestro_announcement_<id>_impressions" and "kestro_announcement_<id>_dismissed". The
// dashboard and the background check both count on these keys, from different processes.
class AnnouncementImpressions
{
public:
    static constexpr qint64 kDefaultMaxImpressions = 3;

    static QString dismissedKey(const QString &id);
    static QString impressionsKey(const QString &id);

    // The record's "id" in its text form. Throws ServiceError when it has none.
    static QString idOf(const AnnouncementRecord &record);
    // "max_impressions", 3 when absent. Throws ServiceError when it is not an integer.
    static qint64 maxImpressionsOf(const AnnouncementRecord &record);

    // Counts one impression when the announcement may be shown once more (not dismissed,
    // fewer than its maximum shown) and says whether it may. The count is read and written
    // in one atomic store operation. Throws ServiceError for a malformed record or a
    // failing store.
    static bool takeImpression(const AnnouncementRecord &record);
    static void dismiss(const QString &id);
    static bool isDismissed(const QString &id);
    static qint64 impressions(const QString &id);
};
