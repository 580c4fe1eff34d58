#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

// How far each movie or episode was watched and which live channels were viewed last, as one
// JSON object under one preference key: stream URL → record. Every write is one atomic
// read-modify-write of that key, so a progress tick and a channel switch never lose each
// other's update.
class WatchProgressService
{
public:
    static constexpr auto kStorageKey = "kestro_watch_progress";
    static constexpr qsizetype kMaxEntries = 300;
    static constexpr qsizetype kRecentLimit = 60;
    // Below this share nothing is worth resuming; at or above it the stream counts as finished.
    static constexpr double kStartedRatio = 0.03;
    static constexpr double kFinishedRatio = 0.92;

    static void saveProgress(const QString &url, std::chrono::milliseconds position,
                             std::chrono::milliseconds duration, const QString &contentType,
                             qint64 playlistId, const std::optional<QString> &posterUrl,
                             const std::optional<QString> &title);
    static std::optional<std::chrono::seconds> getProgress(const QString &url);
    static void recordView(const QString &url, const std::optional<QString> &category,
                           qint64 playlistId, const std::optional<QString> &posterUrl,
                           const std::optional<QString> &title);
    // History entries ("url" plus the record's members) of one kind, newest first, at most 60.
    static QList<QJsonObject> getRecent(const QString &contentType);
    // Removes the entries of one kind, or the whole key when no kind is given.
    static void clearAll(const std::optional<QString> &contentType);

    // Local time with milliseconds and, when not zero, microseconds; texts sort by time.
    static QString timestamp();
};
