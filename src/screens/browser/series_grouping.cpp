/*
 * Gathers loose episode entries into series by reading the series name out of each entry name, and
 * puts season labels in order. Splitting a name tries two searches in turn: firstPatternPrefix()
 * wants white space before the marker, secondPatternStart() takes a letter and digit anywhere. A
 * name that neither matches becomes a series of its own. groupEpisodesIntoSeries() uses the split
 * to collect episodes under their series, in the record form that SeriesEpisodes opens.
 */
#include "screens/browser/series_grouping.h"

#include "screens/entry_text.h"

#include <QHash>
#include <QJsonArray>
#include <algorithm>

namespace SeriesGrouping {

namespace {

constexpr char16_t kLongS =
    u'\u017F'; // LATIN SMALL LETTER LONG S folds to "s" without regard to case

// "\s" of the patterns: ASCII white space only.
bool isPatternSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// ASCII digits only, unlike QChar::isDigit(), which also accepts the digits of other scripts.
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isS(QChar c)
{
    return c.unicode() == u's' || c.unicode() == u'S' || c.unicode() == kLongS;
}

// Needs a lower-case ASCII letter: the capital lies 32 below it, as "E" (69) does below "e" (101).
bool isLetter(QChar c, char16_t lower)
{
    return c.unicode() == lower || c.unicode() == lower - (u'a' - u'A');
}

// Tests the beginning only, so longer words match too: "Episode" starts with "ep".
bool startsWithWord(QStringView text, QStringView lowerWord)
{
    if (text.size() < lowerWord.size())
        return false;
    for (qsizetype i = 0; i < lowerWord.size(); ++i) {
        const char16_t want = lowerWord.at(i).unicode();
        const bool same = want == u's' ? isS(text.at(i)) : isLetter(text.at(i), want);
        if (!same)
            return false;
    }
    return true;
}

qsizetype digitsFrom(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && isDigit(text.at(end)))
        ++end;
    return end - from;
}

// Whether a marker of the first pattern ("S1", "E1", "Season", "Ep", after the white space)
// starts the text.
bool startsWithMarker(QStringView text)
{
    if (text.isEmpty())
        return false;
    // One run of digits is enough: "S1E2" already matches as "S1", and what follows does not
    // change where the beginning ends.
    if ((isS(text.front()) || isLetter(text.front(), u'e')) && digitsFrom(text, 1) > 0)
        return true;
    return startsWithWord(text, u"season") || startsWithWord(text, u"ep");
}

// The length of the shortest beginning that the first pattern accepts, or -1. The beginning
// holds at least one character and no line feed; white space and a marker follow it.
qsizetype firstPatternPrefix(QStringView name)
{
    for (qsizetype k = 1; k < name.size(); ++k) {
        // A line feed may not lie inside the beginning but may be part of the white space after
        // it, so the character before k is tested.
        if (name.at(k - 1) == u'\n')
            return -1;
        if (!isPatternSpace(name.at(k)))
            continue;
        qsizetype runEnd = k;
        while (runEnd < name.size() && isPatternSpace(name.at(runEnd)))
            ++runEnd;
        // For "Alpha S01 E02" k is 5 and runEnd is 6, where "S01" matches, so 5 is returned. A run
        // that reaches the end leaves an empty view, which is no marker.
        if (startsWithMarker(name.sliced(runEnd)))
            return k;
    }
    return -1;
}

// Where the first marker of the second pattern ("S1E2", "S1", "E1") begins, or -1.
qsizetype secondPatternStart(QStringView name)
{
    for (qsizetype p = 0; p + 1 < name.size(); ++p) {
        if ((isS(name.at(p)) || isLetter(name.at(p), u'e')) && isDigit(name.at(p + 1)))
            return p;
    }
    return -1;
}

} // namespace

EpisodeName splitEpisodeName(const QString &name)
{
    const qsizetype prefix = firstPatternPrefix(name);
    if (prefix > 0) {
        const QString series = name.left(prefix).trimmed();
        QString label = name;
        // White space alone before the marker, as in "  S01", leaves no series name to take out.
        if (!series.isEmpty())
            label.remove(series);
        label = label.trimmed();
        // remove() takes out each occurrence of the series name, so "S1 S1" leaves an empty label
        // and the whole name is used instead.
        return {series, label.isEmpty() ? name : label};
    }
    // In "Alpha.S01E02" the marker begins at 6, so the series is "Alpha." with its dot, and the
    // label is the full name.
    const qsizetype marker = secondPatternStart(name);
    if (marker >= 0)
        return {name.left(marker).trimmed(), name};
    return {name, name};
}

// Has to find the same name as splitEpisodeName(), or its keys would not fit the groups built
// there.
QString seriesNameOf(const QString &name)
{
    const qsizetype prefix = firstPatternPrefix(name);
    if (prefix > 0)
        return name.left(prefix).trimmed();
    const qsizetype marker = secondPatternStart(name);
    return marker >= 0 ? name.left(marker).trimmed() : name;
}

// No season is carried over, so seasonLabel() gives "1" for these records.
ChannelEntry groupedEpisode(const ChannelEntry &entry, const QString &label)
{
    return {{QStringLiteral("name"), label},
            {QStringLiteral("url"), entry.value(QLatin1String("url"))},
            {QStringLiteral("logo"), entry.value(QLatin1String("logo"))},
            {QStringLiteral("category"), entry.value(QLatin1String("category"))},
            {QStringLiteral("contentType"), QStringLiteral("series")}};
}

ChannelList groupEpisodesIntoSeries(const ChannelList &entries)
{
    // Maps a series name to its index in both series and episodes, which therefore have to grow
    // together.
    QHash<QString, qsizetype> slotOf;
    ChannelList series;
    QList<QJsonArray> episodes;
    for (const ChannelEntry &entry : entries) {
        const EpisodeName split = splitEpisodeName(fieldText(entry, QLatin1String("name")));
        auto slot = slotOf.constFind(split.series);
        if (slot == slotOf.constEnd()) {
            slot = slotOf.insert(split.series, series.size());
            // Logo and category come from the first episode. No id is set, so
            // SeriesEpisodes::open() uses the episodes carried here.
            series << ChannelEntry{
                {QStringLiteral("name"), split.series},
                {QStringLiteral("logo"), entry.value(QLatin1String("logo"))},
                {QStringLiteral("category"), entry.value(QLatin1String("category"))},
                {QStringLiteral("contentType"), QStringLiteral("series")}};
            episodes << QJsonArray();
        }
        episodes[*slot].append(groupedEpisode(entry, split.label));
    }
    // The arrays go in last, so that adding an episode need not take an array out of its record
    // and put it back.
    for (qsizetype i = 0; i < series.size(); ++i)
        series[i].insert(QStringLiteral("episodes"), episodes.at(i));
    return series;
}

QString seasonLabel(const ChannelEntry &episode)
{
    const QJsonValue season = episode.value(QLatin1String("season"));
    if (season.isUndefined() || season.isNull())
        return QStringLiteral("1");
    return textOf(season);
}

QStringList sortedSeasonLabels(const ChannelList &episodes)
{
    QStringList labels;
    for (const ChannelEntry &episode : episodes) {
        const QString label = seasonLabel(episode);
        if (!labels.contains(label))
            labels << label;
    }
    // Numbers compare by value, so "2" comes before "10". "1" and "01" are separate labels of
    // equal value and keep the order in which they appeared.
    std::stable_sort(labels.begin(), labels.end(), [](const QString &a, const QString &b) {
        bool aWhole = false;
        bool bWhole = false;
        const qlonglong aNumber = a.toLongLong(&aWhole);
        const qlonglong bNumber = b.toLongLong(&bWhole);
        if (aWhole != bWhole)
            return aWhole;
        return aWhole ? aNumber < bNumber : a < b;
    });
    return labels;
}

} // namespace SeriesGrouping
