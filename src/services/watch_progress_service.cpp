/*
 * Keeps watch progress and channel history in one JSON object that is parsed afresh for each read
 * and rewritten whole for each change. Saves and views go through changeEntries, which decodes the
 * stored text, applies a callback and encodes the result, trimming the oldest records on the way.
 * Reads take a snapshot through readEntries and change nothing. The updatedAt text set on each
 * inserted record orders both the trimming and the recent list, so its format must keep sorting as
 * plain text. Without a preference store, reads come back empty and writes are dropped.
 */
#include "services/watch_progress_service.h"

#include "platform/logging_categories.h"
#include "platform/platform_registry.h"

#include <QDateTime>
#include <QJsonDocument>
#include <algorithm>

namespace {

using namespace std::chrono;

const QString kKey = QString::fromLatin1(WatchProgressService::kStorageKey);

QString updatedAt(const QJsonValue &record)
{
    return record.toObject().value(QLatin1String("updatedAt")).toString();
}

// Stored text that is absent, empty or not a JSON object reads as no entries.
QJsonObject decodeEntries(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QString)
        return {};
    return QJsonDocument::fromJson(stored.toString().toUtf8()).object();
}

QJsonObject readEntries()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences)
        return {};
    return decodeEntries(preferences->getText(kKey).value_or(QString()));
}

// Keeps the most recent kMaxEntries by "updatedAt"; records without one go first.
QJsonObject evictOldest(QJsonObject entries)
{
    // With 303 entries the excess is 3, and the first 3 of the ascending list are removed. Equal
    // times fall back to URL order, since the pairs compare by time and then by key.
    const qsizetype excess = entries.size() - WatchProgressService::kMaxEntries;
    if (excess <= 0)
        return entries;
    QList<std::pair<QString, QString>> byAge;
    byAge.reserve(entries.size());
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        byAge.append({updatedAt(it.value()), it.key()});
    std::sort(byAge.begin(), byAge.end());
    for (qsizetype i = 0; i < excess; ++i)
        entries.remove(byAge.at(i).second);
    return entries;
}

QVariant encodeEntries(const QJsonObject &entries)
{
    // Trimming happens here, after the change, so a record just inserted counts towards the limit
    // and its fresh timestamp normally keeps it among the newest.
    return QString::fromUtf8(QJsonDocument(evictOldest(entries)).toJson(QJsonDocument::Compact));
}

// One atomic read-modify-write of the whole map.
void changeEntries(const std::function<void(QJsonObject &)> &change)
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences) {
        qCInfo(lcService).noquote() << "Watch progress error: preference store unavailable";
        return;
    }
    // The callbacks passed in capture their callers' locals by reference, so they have to run
    // before update returns.
    preferences->update(kKey, [&](const QVariant &stored) {
        QJsonObject entries = decodeEntries(stored);
        change(entries);
        return encodeEntries(entries);
    });
}

QString storedField(const QJsonObject &entries, const QString &url, const char *field)
{
    return entries.value(url).toObject().value(QLatin1String(field)).toString();
}

QJsonValue titleValue(const std::optional<QString> &title)
{
    return title ? QJsonValue(*title) : QJsonValue(QJsonValue::Null);
}

} // namespace

QString WatchProgressService::timestamp()
{
    const qint64 micros =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Example: a time ending in 123045 microseconds gives .123 plus the padded 045. With nothing
    // below the millisecond the text stops at .123, which still sorts before .123045 because a
    // prefix compares lower.
    const qint64 subMillis = micros % 1000;
    QString text = QDateTime::fromMSecsSinceEpoch(micros / 1000)
                       .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (subMillis != 0)
        text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
    return text;
}

void WatchProgressService::saveProgress(const QString &url, milliseconds position,
                                        milliseconds duration, const QString &contentType,
                                        qint64 playlistId, const std::optional<QString> &posterUrl,
                                        const std::optional<QString> &title)
{
    // Both times are cut to whole seconds, so a duration of 999 ms becomes 0 and is ignored below;
    // that check also keeps the division from a zero divisor.
    const qint64 seconds = duration_cast<std::chrono::seconds>(duration).count();
    const qint64 watched = duration_cast<std::chrono::seconds>(position).count();
    if (url.isEmpty() || seconds <= 0)
        return;
    const double ratio = double(watched) / double(seconds);
    // For a stream of 3600 s, 3312 s and more counts as finished and deletes the record, 108 s up
    // to that point is saved, and less than 108 s returns without writing, so an earlier record
    // stays as it was.
    if (ratio >= kFinishedRatio) {
        changeEntries([&](QJsonObject &entries) { entries.remove(url); });
        return;
    }
    if (ratio < kStartedRatio)
        return;
    changeEntries([&](QJsonObject &entries) {
        // insert replaces the whole record, so the stored poster is read first and carried over
        // when the caller has none. The title gets no such fallback and becomes null.
        const QString poster = posterUrl.value_or(storedField(entries, url, "posterUrl"));
        entries.insert(url, QJsonObject{{QStringLiteral("position"), watched},
                                        {QStringLiteral("duration"), seconds},
                                        {QStringLiteral("contentType"), contentType},
                                        {QStringLiteral("title"), titleValue(title)},
                                        {QStringLiteral("posterUrl"), poster},
                                        {QStringLiteral("playlistId"), playlistId},
                                        {QStringLiteral("updatedAt"), timestamp()}});
    });
}

std::optional<std::chrono::seconds> WatchProgressService::getProgress(const QString &url)
{
    if (url.isEmpty())
        return std::nullopt;
    const QJsonValue position =
        readEntries().value(url).toObject().value(QLatin1String("position"));
    // A missing URL, a missing position and the 0 written by recordView all end as no progress.
    const qint64 seconds = position.toInteger(0);
    if (seconds <= 0)
        return std::nullopt;
    return std::chrono::seconds(seconds);
}

void WatchProgressService::recordView(const QString &url, const std::optional<QString> &category,
                                      qint64 playlistId, const std::optional<QString> &posterUrl,
                                      const std::optional<QString> &title)
{
    if (url.isEmpty())
        return;
    changeEntries([&](QJsonObject &entries) {
        const QString poster = posterUrl.value_or(storedField(entries, url, "posterUrl"));
        const QString group = category.value_or(storedField(entries, url, "category"));
        entries.insert(url, QJsonObject{{QStringLiteral("position"), 0},
                                        {QStringLiteral("duration"), 0},
                                        {QStringLiteral("contentType"), QStringLiteral("live")},
                                        {QStringLiteral("title"), titleValue(title)},
                                        {QStringLiteral("posterUrl"), poster},
                                        {QStringLiteral("category"), group},
                                        {QStringLiteral("playlistId"), playlistId},
                                        {QStringLiteral("updatedAt"), timestamp()}});
    });
}

QList<QJsonObject> WatchProgressService::getRecent(const QString &contentType)
{
    const QJsonObject entries = readEntries();
    QList<std::pair<QString, QString>> matching; // (updatedAt, url)
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (it.value().toObject().value(QLatin1String("contentType")) == QJsonValue(contentType))
            matching.append({updatedAt(it.value()), it.key()});
    }
    std::sort(matching.begin(), matching.end(), std::greater<>());
    QList<QJsonObject> recent;
    for (qsizetype i = 0; i < std::min(matching.size(), kRecentLimit); ++i) {
        // Works on a copy: the URL is the key in the stored map and is added as a member just for
        // the caller.
        QJsonObject entry = entries.value(matching.at(i).second).toObject();
        entry.insert(QStringLiteral("url"), matching.at(i).second);
        recent << entry;
    }
    return recent;
}

void WatchProgressService::clearAll(const std::optional<QString> &contentType)
{
    if (!contentType) {
        if (PreferenceStore *preferences = PlatformRegistry::instance().preferences())
            preferences->remove(kKey);
        return;
    }
    changeEntries([&](QJsonObject &entries) {
        for (auto it = entries.begin(); it != entries.end();) {
            const bool matches = it.value().isObject() &&
                                 it.value().toObject().value(QLatin1String("contentType")) ==
                                     QJsonValue(*contentType);
            // erase returns the entry after the removed one, so the iterator is advanced by hand
            // only when the entry stays.
            it = matches ? entries.erase(it) : std::next(it);
        }
    });
}
