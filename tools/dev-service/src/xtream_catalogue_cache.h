#pragma once

#include "xtream_client.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// Keeps each Xtream playlist's catalogue for a few minutes: a dashboard load asks for it more
// than once, and every read costs six calls to the provider. Requests for the same playlist
// that arrive together share one read.
class XtreamCatalogueCache
{
public:
    explicit XtreamCatalogueCache(std::chrono::seconds lifetime) : m_lifetime(lifetime) {}

    // The playlist's catalogue, read by `read` when none is kept or the kept one is too old.
    // Failed reads are not kept.
    XtreamClient::Reply catalogue(std::int64_t playlistId,
                                  const std::function<XtreamClient::Reply()> &read);

private:
    struct Slot
    {
        std::mutex m_mutex;
        std::chrono::steady_clock::time_point m_readAt;
        std::optional<XtreamClient::Reply> m_reply;
    };

    const std::chrono::seconds m_lifetime;
    std::mutex m_mutex;
    std::map<std::int64_t, std::shared_ptr<Slot>> m_slots;
};
