/*
 * Builds the playlist text in one pass, where the entry index alone decides the channel number,
 * the group and the kind of address.
 */
#include "provider_playlist.h"

namespace {

constexpr int kindsPerTen = 10;
constexpr int liveOfTen = 6;
constexpr int moviesOfTen = 3;

QByteArray addressOf(int index)
{
    // The last digit of the index picks the kind: 0 to 5 live, 6 to 8 movie, 9 series. Index 17
    // therefore gives a /movie/ address ending in 100017.mp4.
    const int kind = index % kindsPerTen;
    const QByteArray number = QByteArray::number(100000 + index);
    if (kind < liveOfTen)
        return "http://provider.example:8080/live/user/pass/" + number + ".ts";
    if (kind < liveOfTen + moviesOfTen)
        return "http://provider.example:8080/movie/user/pass/" + number + ".mp4";
    return "http://provider.example:8080/series/user/pass/" + number + ".mkv";
}

} // namespace

QByteArray ProviderPlaylist::generate(int entries)
{
    QByteArray text = "#EXTM3U x-tvg-url=\"http://provider.example/guide.xml\"\n";
    for (int index = 0; index < entries; ++index) {
        const QByteArray number = QByteArray::number(index);
        // Groups repeat in turn: index 36 is in Group 36 and index 37 is back in Group 0.
        const QByteArray group = "Group " + QByteArray::number(index % groupCount);
        text += "#EXTINF:-1 tvg-id=\"channel" + number + ".example\" tvg-name=\"Channel " + number +
                "\" tvg-logo=\"http://logos.example/" + number + ".png\" group-title=\"" + group +
                "\",Channel " + number + " HD\n" + addressOf(index) + '\n';
    }
    return text;
}
