#pragma once

#include <QString>
#include <QStringList>

// Which stream addresses the engine may hand to libmpv. Addresses come from remote playlists,
// and libmpv opens local files and its own pseudo-protocols (lavfi://, av://, edl://, fd://,
// memory://, mf://) itself, before ffmpeg's protocol whitelist applies; so only the network
// schemes that streams really use pass.
class StreamAddressPolicy
{
public:
    // http and https (progressive files and HLS), udp and rtp (multicast IPTV).
    static const QStringList &allowedSchemes();

    // Whether `address` starts with an allowed scheme followed by "://", as libmpv splits it.
    static bool isAllowed(const QString &address);
    // The engine's error text for a refused address; it names the scheme, never the address.
    static QString refusal(const QString &address);
};
