/*
 * Turns playback positions and channel views into calls on the watch-progress store. The content
 * type decides whether a page is live: saveProgress refuses live pages itself, while
 * recordLiveView leaves that check to its caller.
 */
#include "screens/player/progress_saver.h"

#include "screens/entry_text.h"
#include "services/watch_progress_service.h"

#include <chrono>

namespace {

constexpr auto kLive = QLatin1String("live");

std::chrono::milliseconds milliseconds(double seconds)
{
    // Multiplied before the cast, so milliseconds survive and only the rest is cut: 12.3456 gives
    // 12345.
    return std::chrono::milliseconds(static_cast<qint64>(seconds * 1000));
}

} // namespace

ProgressSaver::ProgressSaver(QString contentType, qint64 playlistId)
    : m_contentType(std::move(contentType)), m_playlistId(playlistId)
{}

bool ProgressSaver::isLive() const
{
    return m_contentType == kLive;
}

void ProgressSaver::saveProgress(const QString &url, double positionSeconds, double durationSeconds,
                                 const std::optional<QString> &logo, const QString &title) const
{
    // The cast cuts the fraction, so 0.9 counts as 0 and is skipped, while 1.2 is saved.
    if (isLive() || static_cast<qint64>(durationSeconds) == 0)
        return;
    WatchProgressService::saveProgress(url, milliseconds(positionSeconds),
                                       milliseconds(durationSeconds), m_contentType, m_playlistId,
                                       logo, title);
}

void ProgressSaver::recordLiveView(const QString &url, const std::optional<ChannelEntry> &entry,
                                   const std::optional<QString> &logo, const QString &title) const
{
    std::optional<QString> category;
    // An entry without the key passes no category at all, which stays distinct from an empty one.
    if (entry && entry->contains(QLatin1String("category")))
        category = fieldText(*entry, QLatin1String("category"));
    WatchProgressService::recordView(url, category, m_playlistId, logo, title);
}
