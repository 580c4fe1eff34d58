#pragma once

#include <QByteArray>

// M3U text shaped like the lists real providers send: every entry with tvg-id, tvg-name,
// tvg-logo and one of 37 group titles; six in ten live channels, three movies, one series.
class ProviderPlaylist
{
public:
    static constexpr int groupCount = 37;

    // The same count always gives the same bytes.
    static QByteArray generate(int entries);
};
