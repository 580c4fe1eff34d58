#pragma once

#include <QByteArray>

// Channel replies shaped like those of real IPTV catalogues: mostly live channels, then
// movies, then series; 3 to 12 fields per entry; a few huge categories and a long tail of
// small ones; names in Latin, Cyrillic, Arabic, Greek and CJK scripts with the odd emoji;
// logo addresses. The same count and seed always give the same bytes.
class ChannelReplyGenerator
{
public:
    static QByteArray generate(int entries, quint32 seed = 1);
};
