/*
 * Keeps finished channel replies within a byte budget and evicts the least recently used first.
 * Only one request at a time makes a playlist's reply; others for that playlist wait, then look
 * again, and one of them makes it if nothing was kept.
 */
#include "channel_reply_cache.h"

ChannelReplyCache::ChannelReplyCache(std::size_t budgetBytes) : m_budgetBytes(budgetBytes) {}

std::shared_ptr<const ChannelReplyForm>
ChannelReplyCache::reply(std::int64_t playlistId, const QString &base, const Make &make)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (std::shared_ptr<const ChannelReplyForm> found = find(playlistId, base))
            return found;
        if (!m_making.contains(playlistId))
            break;
        m_made.wait(lock);
    }
    m_making.insert(playlistId);
    const std::uint64_t changesBefore = m_changes;
    lock.unlock();
    // Whatever way making ends, requests waiting for it go on.
    struct Finish
    {
        ChannelReplyCache &m_cache;
        std::int64_t m_playlistId;
        ~Finish()
        {
            const std::lock_guard lock(m_cache.m_mutex);
            m_cache.m_making.erase(m_playlistId);
            m_cache.m_made.notify_all();
        }
    } finish{*this, playlistId};
    auto form = std::make_shared<const ChannelReplyForm>(make());
    lock.lock();
    // A change during making may have left the form stale, so it is returned but not kept. The
    // counter covers all playlists, so a change to another one has the same effect.
    if (m_changes == changesBefore)
        keep({playlistId, form->dependsOnBase() ? base : QString()}, form);
    // Must come before the return: Finish locks the same mutex in its destructor.
    lock.unlock();
    return form;
}

std::shared_ptr<const ChannelReplyForm> ChannelReplyCache::find(std::int64_t playlistId,
                                                                const QString &base)
{
    // Replies without the base are kept under an empty one and serve every address.
    for (const QString &keptBase : {QString(), base}) {
        const auto found = m_kept.find({playlistId, keptBase});
        if (found != m_kept.end()) {
            found->second.m_lastUse = ++m_uses;
            return found->second.m_form;
        }
    }
    return nullptr;
}

void ChannelReplyCache::keep(Key key, std::shared_ptr<const ChannelReplyForm> form)
{
    const std::size_t bytes = form->heldBytes();
    if (bytes > m_budgetBytes)
        return;
    // Ends at the latest with an empty cache, since the form alone fits the budget.
    while (m_heldBytes + bytes > m_budgetBytes)
        evictOldest();
    m_heldBytes += bytes;
    m_kept[std::move(key)] = {std::move(form), ++m_uses};
}

void ChannelReplyCache::evictOldest()
{
    auto oldest = m_kept.begin();
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->second.m_lastUse < oldest->second.m_lastUse)
            oldest = it;
    }
    m_heldBytes -= oldest->second.m_form->heldBytes();
    m_kept.erase(oldest);
}

void ChannelReplyCache::invalidate(std::int64_t playlistId)
{
    const std::lock_guard lock(m_mutex);
    ++m_changes;
    // An empty base sorts first, so this starts at the playlist's first kept reply.
    for (auto it = m_kept.lower_bound({playlistId, QString()});
         it != m_kept.end() && it->first.first == playlistId;) {
        m_heldBytes -= it->second.m_form->heldBytes();
        it = m_kept.erase(it);
    }
}
