#pragma once

#include "channel_reply_form.h"

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

// Keeps the made channel replies of the playlists asked for last, within a budget of bytes.
// A playlist's reply is made once and kept until its entries change or the budget needs the
// room; requests for a playlist whose reply is being made wait for it instead of making another.
class ChannelReplyCache
{
public:
    using Make = std::function<ChannelReplyForm()>;

    explicit ChannelReplyCache(std::size_t budgetBytes);

    // The reply of the playlist whose entries are stored under `playlistId`, for clients that
    // reach the service at `base`; `make` runs when no kept reply fits.
    std::shared_ptr<const ChannelReplyForm> reply(std::int64_t playlistId, const QString &base,
                                                  const Make &make);
    // Drops what was made from the playlist's entries; replies being made now are not kept.
    void invalidate(std::int64_t playlistId);

private:
    // A reply that holds no links to the service is kept under an empty base, for every client.
    using Key = std::pair<std::int64_t, QString>;
    struct Kept
    {
        std::shared_ptr<const ChannelReplyForm> m_form;
        std::uint64_t m_lastUse = 0;
    };

    std::shared_ptr<const ChannelReplyForm> find(std::int64_t playlistId, const QString &base);
    void keep(Key key, std::shared_ptr<const ChannelReplyForm> form);
    void evictOldest();

    const std::size_t m_budgetBytes;
    std::mutex m_mutex;
    std::condition_variable m_made;
    std::map<Key, Kept> m_kept;
    std::set<std::int64_t> m_making;
    std::size_t m_heldBytes = 0;
    std::uint64_t m_uses = 0;
    // Counts invalidations, so a reply made from entries that changed meanwhile is not kept.
    std::uint64_t m_changes = 0;
};
