#pragma once

#include "services/channel_entry.h"

#include <QString>
#include <optional>

// What the player writes to the watch-progress store: the position of a movie or an episode,
// and the view of a live channel. Nothing is awaited; the store keeps its writes in order.
class ProgressSaver
{
public:
    ProgressSaver() = default;
    ProgressSaver(QString contentType, qint64 playlistId);

    bool isLive() const;
    // Saves nothing for live pages and for durations under one whole second.
    void saveProgress(const QString &url, double positionSeconds, double durationSeconds,
                      const std::optional<QString> &logo, const QString &title) const;
    // `entry` is the playing entry of the sibling list, when there is one; its category goes
    // with the view.
    void recordLiveView(const QString &url, const std::optional<ChannelEntry> &entry,
                        const std::optional<QString> &logo, const QString &title) const;

private:
    QString m_contentType;
    qint64 m_playlistId = 0;
};
