/*
 * Tests the grouping of episode entries into series by name, and the order of season labels.
 * Tables pin the expected groups, while byRegex() serves as a slow reference that
 * splitEpisodeName() and seriesNameOf() must match, first on chosen names and then on generated
 * ones. Entries are built by episodesNamed() and results are folded back by groupingOf(), so a
 * table row needs only names and labels. A change to the name rules has to be made in the patterns
 * here as well as in the matcher.
 */
#include "screens/browser/series_grouping.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

using Grouping = QList<std::pair<QString, QStringList>>; // series name → episode labels

// Derives url and logo from the name, so a test can tell which episode a value came from: "Show S1
// E1" gets the logo "LShow S1 E1".
ChannelList episodesNamed(const QStringList &names)
{
    ChannelList entries;
    for (const QString &name : names)
        entries << ChannelEntry{{"name", name},
                                {"url", "http://s/" + name},
                                {"logo", "L" + name},
                                {"category", "C"},
                                {"contentType", "series"}};
    return entries;
}

// Reduces the records to names and labels in list order, so comparing two Groupings also checks
// the order of series and episodes.
Grouping groupingOf(const ChannelList &series)
{
    Grouping result;
    for (const ChannelEntry &record : series) {
        QStringList labels;
        for (const QJsonValue &episode : record.value("episodes").toArray())
            labels << episode.toObject().value("name").toString();
        result.append({record.value("name").toString(), labels});
    }
    return result;
}

// The two patterns exactly as written, for comparison with the hand-written matcher.
SeriesGrouping::EpisodeName byRegex(const QString &name)
{
    // The lazy (.+?) stops at the earliest marker that follows whitespace, so "A S1 B S2" yields
    // "A". It needs at least one character before that whitespace and does not cross a newline, so
    // "S01" and "a\nb S1" fall through to the second pattern. Both patterns are static because the
    // generated test calls this 20000 times.
    static const QRegularExpression first(
        R"(^(.+?)(?:\s+S\d+\s*E\d+|\s+S\d+|\s+E\d+|\s+Season|\s+Ep))",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression second(R"((S\d+E\d+|S\d+|E\d+))",
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = first.match(name);
    if (match.hasMatch()) {
        // The capture may be nothing but whitespace: "  S01" captures one space, which trims to an
        // empty series and leaves "S01" as the label.
        const QString series = match.captured(1).trimmed();
        QString label = name;
        // Cuts every occurrence, not just the leading one: "Bo S1 Bo E2" becomes "S1  E2", with
        // both inner spaces kept.
        if (!series.isEmpty())
            label.remove(series);
        label = label.trimmed();
        // The label can end up empty when the series name equals the marker word: "Ep Ep" has the
        // series "Ep", nothing remains after removal, and the full name is used.
        return {series, label.isEmpty() ? name : label};
    }
    // Reached when no whitespace-led marker follows some text. The series is what stands before
    // the marker and the label stays the whole name, so "Tides.S01E05" gives "Tides." and " S01"
    // gives an empty series.
    const QRegularExpressionMatch marker = second.match(name);
    if (marker.hasMatch())
        return {name.left(name.indexOf(marker.captured(1))).trimmed(), name};
    return {name, name};
}

} // namespace

// Has to stand at global scope, since the macro specializes a Qt template. The alias also keeps
// the comma of the pair type from splitting the macro's argument.
Q_DECLARE_METATYPE(Grouping)

// Grouping episode entries into series by their names, and the season order.
class TestSeriesGrouping : public QObject
{
    Q_OBJECT

private slots:
    void grouping_data();
    void grouping();
    void groupCarriesFirstEpisodesFacts();
    void matcherEqualsPatterns_data();
    void matcherEqualsPatterns();
    void matcherEqualsPatternsOnGeneratedNames();
    void seasonOrder_data();
    void seasonOrder();
};

void TestSeriesGrouping::grouping_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Grouping>("expected");

    QTest::newRow("spaced marker")
        << QStringList{"Tides S01 E03"} << Grouping{{"Tides", {"S01 E03"}}};
    QTest::newRow("names compare with case")
        << QStringList{"Tides S01 E03", "tides s01e04"}
        << Grouping{{"Tides", {"S01 E03"}}, {"tides", {"s01e04"}}};
    QTest::newRow("Season word") << QStringList{"Coast Road Season 1 Episode 2"}
                                 << Grouping{{"Coast Road", {"Season 1 Episode 2"}}};
    QTest::newRow("no space before marker")
        << QStringList{"Tides.S01E05"} << Grouping{{"Tides.", {"Tides.S01E05"}}};
    QTest::newRow("two series in order")
        << QStringList{"Show S1 E1", "Show S1 E2", "Other Show S02E01"}
        << Grouping{{"Show", {"S1 E1", "S1 E2"}}, {"Other Show", {"S02E01"}}};
    QTest::newRow("marker first gives empty series")
        << QStringList{"S01E01 Pilot"} << Grouping{{"", {"S01E01 Pilot"}}};
    QTest::newRow("no marker stands alone")
        << QStringList{"Documentary Night"}
        << Grouping{{"Documentary Night", {"Documentary Night"}}};
    // The pattern asks for no word end after "Ep", which is how "Episode" counts as a marker.
    QTest::newRow("Ep prefix of Episode")
        << QStringList{"Harbour Episode 4"} << Grouping{{"Harbour", {"Episode 4"}}};
    QTest::newRow("shortest beginning wins")
        << QStringList{"A S1 B S2"} << Grouping{{"A", {"S1 B S2"}}};
    QTest::newRow("series name removed everywhere")
        << QStringList{"Bo S1 Bo E2"} << Grouping{{"Bo", {"S1  E2"}}};
    QTest::newRow("interleaved series keep first order")
        << QStringList{"X S1E1", "Y S1E1", "X S1E2"}
        << Grouping{{"X", {"S1E1", "S1E2"}}, {"Y", {"S1E1"}}};
    QTest::newRow("empty list") << QStringList{} << Grouping{};
}

void TestSeriesGrouping::grouping()
{
    QFETCH(QStringList, names);
    QFETCH(Grouping, expected);
    QCOMPARE(groupingOf(SeriesGrouping::groupEpisodesIntoSeries(episodesNamed(names))), expected);
}

void TestSeriesGrouping::groupCarriesFirstEpisodesFacts()
{
    ChannelList entries = episodesNamed({"Show S1 E1", "Show S1 E2"});
    // Makes the two logos differ, so that taking the group's logo from any episode but the first
    // would show.
    entries[1]["logo"] = "other";
    const ChannelList series = SeriesGrouping::groupEpisodesIntoSeries(entries);
    QCOMPARE(series.size(), 1);
    const ChannelEntry &record = series.first();
    QCOMPARE(record.value("logo").toString(), QString("LShow S1 E1"));
    QCOMPARE(record.value("category").toString(), QString("C"));
    QCOMPARE(record.value("contentType").toString(), QString("series"));
    const QJsonObject second = record.value("episodes").toArray().at(1).toObject();
    // Comparing the whole object proves that an episode keeps its own facts, with only its name
    // shortened to the label.
    QCOMPARE(second, (QJsonObject{{"name", "S1 E2"},
                                  {"url", "http://s/Show S1 E2"},
                                  {"logo", "other"},
                                  {"category", "C"},
                                  {"contentType", "series"}}));
}

void TestSeriesGrouping::matcherEqualsPatterns_data()
{
    QTest::addColumn<QString>("name");
    // Mostly edge cases: a letter without digits, tabs and line breaks as separators, a no-break
    // space, and non-ASCII characters. With case ignored, "ſ" matches S, so "Long ſ1 name" has a
    // marker; \d takes ASCII digits only here, so "Show S١" has none.
    const QStringList names{
        "Tides S01 E03", "tides s01e04",    "x  s1   e2",   "x\tS1",         "x\nS1",
        "a\nb S1",       "  S01",           " S01",         "S01",           "E5 only",
        "Long ſ1 name",  "Show SEASON two", "Show season",  "Show Sx",       "Show S",
        "Show E",        "Show ep",         "Show EP1",     "Show e",        "ab S1E",
        "NoMarkerHere",  "s1e2s3",          "Show\u00a0S1", "Show S1\u00a0", "",
        "x\rS1",         "x\vS1",           "\nS1",         "Ш S1 E1",       "Show S١"};
    for (const QString &name : names)
        QTest::newRow(qPrintable(QString(name).replace('\n', "\\n").replace('\t', "\\t"))) << name;
}

void TestSeriesGrouping::matcherEqualsPatterns()
{
    QFETCH(QString, name);
    const SeriesGrouping::EpisodeName fast = SeriesGrouping::splitEpisodeName(name);
    const SeriesGrouping::EpisodeName reference = byRegex(name);
    QCOMPARE(fast.series, reference.series);
    QCOMPARE(fast.label, reference.label);
    // seriesNameOf() is held to the reference too, so it cannot drift from splitEpisodeName().
    QCOMPARE(SeriesGrouping::seriesNameOf(name), reference.series);
}

void TestSeriesGrouping::matcherEqualsPatternsOnGeneratedNames()
{
    // Names built from the pieces the patterns care about, in every arrangement chance gives.
    const QStringList pieces{"S",  "s",    "E",  "e",      "1",      "02", " ",
                             "  ", "\t",   "\n", "Season", "seASon", "Ep", "ep",
                             "x",  "Show", ".",  "ſ",      "\u00a0", "Ab"};
    // The fixed seed yields the same names on each run, so a reported difference can be
    // reproduced.
    QRandomGenerator random(20240611);
    for (int i = 0; i < 20000; ++i) {
        QString name;
        // The upper bound is exclusive, so a name has 1 to 8 pieces.
        const int length = random.bounded(1, 9);
        for (int p = 0; p < length; ++p)
            name += pieces.at(random.bounded(int(pieces.size())));
        const SeriesGrouping::EpisodeName fast = SeriesGrouping::splitEpisodeName(name);
        const SeriesGrouping::EpisodeName reference = byRegex(name);
        // Compared by hand so that the message can show the generated name, which no row tag
        // carries.
        if (fast.series != reference.series || fast.label != reference.label)
            QFAIL(qPrintable(
                QStringLiteral("differs for \"%1\": \"%2\"/\"%3\" instead of \"%4\"/\"%5\"")
                    .arg(name, fast.series, fast.label, reference.series, reference.label)));
    }
}

void TestSeriesGrouping::seasonOrder_data()
{
    QTest::addColumn<QList<QJsonValue>>("seasons");
    QTest::addColumn<QStringList>("expected");
    // Sorting as text would put "10" before "2"; the repeated 2 must appear once.
    QTest::newRow("whole numbers ascending")
        << QList<QJsonValue>{10, 2, 1, 2} << QStringList{"1", "2", "10"};
    QTest::newRow("texts and numbers alike")
        << QList<QJsonValue>{"10", 2, "1"} << QStringList{"1", "2", "10"};
    QTest::newRow("missing season is 1")
        << QList<QJsonValue>{QJsonValue(), QJsonValue()} << QStringList{"1"};
    QTest::newRow("non-numbers after numbers")
        << QList<QJsonValue>{"Specials", 3} << QStringList{"3", "Specials"};
}

void TestSeriesGrouping::seasonOrder()
{
    QFETCH(QList<QJsonValue>, seasons);
    QFETCH(QStringList, expected);
    ChannelList episodes;
    for (const QJsonValue &season : seasons) {
        ChannelEntry episode{{"name", "e"}};
        // A null in the row means that the entry gets no "season" key at all, so the row tests
        // absence and not a stored null.
        if (!season.isUndefined() && !season.isNull())
            episode.insert("season", season);
        episodes << episode;
    }
    QCOMPARE(SeriesGrouping::sortedSeasonLabels(episodes), expected);
}

QTEST_GUILESS_MAIN(TestSeriesGrouping)
#include "test_series_grouping.moc"
