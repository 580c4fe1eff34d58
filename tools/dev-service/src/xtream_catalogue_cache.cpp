/*
 * Serves a playlist's catalogue from its own slot, or reads it while holding that slot's lock so
 * that others asking for the same playlist wait and reuse the result.
 */
#include "xtream_catalogue_cache.h"

XtreamClient::Reply
XtreamCatalogueCache::catalogue(std::int64_t playlistId,
                                const std::function<XtreamClient::Reply()> &read)
{
    std::shared_ptr<Slot> slot;
    {
        const std::lock_guard lock(m_mutex);
        std::shared_ptr<Slot> &kept = m_slots[playlistId];
        if (!kept)
            kept = std::make_shared<Slot>();
        // The map lock ends here, so a slow read delays only its own playlist.
        slot = kept;
    }
    const std::lock_guard lock(slot->m_mutex);
    const auto now = std::chrono::steady_clock::now();
    // Age counts from before the read began. With a lifetime of 0 this is never true, so each call
    // reads anew.
    if (slot->m_reply && now - slot->m_readAt < m_lifetime)
        return *slot->m_reply;
    XtreamClient::Reply reply = read();
    if (reply.m_ok) {
        slot->m_reply = reply;
        slot->m_readAt = now;
    }
    return reply;
}
