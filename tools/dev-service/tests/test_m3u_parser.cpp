/*
 * Gives M3uParser small playlist documents held in memory and checks the entries, notes, guide
 * addresses and errors it returns. Most tests hand over a whole document with parse(); one feeds
 * the same bytes in small pieces and expects the same entries. Rows come from the _data slots, and
 * the decoding rows serve two tests. The tests share no state, so they can run alone or in any
 * order.
 */
#include "m3u_parser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// "name | url | category" of every entry, in order.
QStringList summaries(const QJsonArray &entries)
{
    // One line per entry lets a test compare names, addresses, categories, order and number of
    // entries in a single step. A field that is missing shows up as an empty part.
    QStringList lines;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        lines << QStringList{entry.value(QLatin1String("name")).toString(),
                             entry.value(QLatin1String("url")).toString(),
                             entry.value(QLatin1String("category")).toString()}
                     .join(QLatin1String(" | "));
    }
    return lines;
}

// Encodes text as UTF-16 with its byte order mark, FE FF for big-endian and FF FE for
// little-endian. U+0642 becomes 06 42 or 42 06. Characters outside the basic plane work as well,
// since their two halves are written one after the other.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar character : text) {
        const char high = static_cast<char>(character.unicode() >> 8);
        const char low = static_cast<char>(character.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

} // namespace

// Parsing of playlist documents as they come from real providers.
class TestM3uParser : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void refusals_data();
    void refusals();
    void readsWhatMediaPlayersRead_data();
    void readsWhatMediaPlayersRead();
    void decodesText_data();
    void decodesText();
    // Uses the rows of decodesText, so a new encoding added there is tested in pieces too.
    void readsTheSameInPieces_data();
    void readsTheSameInPieces();
    void carriesRequestHeaders_data();
    void carriesRequestHeaders();
    void keepsGuideSources();
};

void TestM3uParser::entries_data()
{
    // Each document in this table must yield exactly one entry, because the test looks at the
    // first and insists on a count of one.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("contentType");

    QTest::newRow("attributes")
        << QByteArray(
               "#EXTM3U\n#EXTINF:-1 tvg-id=\"n1\" tvg-name=\"News\" tvg-logo=\"http://h/l.png\" "
               "group-title=\"News\",News One HD\nhttp://h/live/u/p/1.ts\n")
        << "News One HD"
        << "http://h/live/u/p/1.ts"
        << "http://h/l.png"
        << "News"
        << "live";
    // The comma between the quotes belongs to the group name. Splitting at the first comma of the
    // line would give the title ' Drama",Film'.
    QTest::newRow("comma inside quoted group")
        << QByteArray(
               "#EXTM3U\n#EXTINF:-1 group-title=\"Movies, Drama\",Film\nhttp://h/movie/u/p/7.mp4\n")
        << "Film"
        << "http://h/movie/u/p/7.mp4"
        << ""
        << "Movies, Drama"
        << "movie";
    // Without a group the category is "Uncategorized", and a missing logo is expected as empty
    // text.
    QTest::newRow("series address")
        << QByteArray("#EXTM3U\n#EXTINF:0,Show S01E02\nhttp://h/series/u/p/9.mkv\n")
        << "Show S01E02"
        << "http://h/series/u/p/9.mkv"
        << ""
        << "Uncategorized"
        << "series";
    // The three bytes before #EXTM3U are the UTF-8 byte order mark and must not hide the header.
    // The carriage returns must not end up in the name, the group or the address.
    QTest::newRow("crlf, bom and extgrp")
        << QByteArray(
               "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,Radio\r\n#EXTGRP:Music\r\nhttp://h/radio.mp3\r\n")
        << "Radio"
        << "http://h/radio.mp3"
        << ""
        << "Music"
        << "live";
    // Nothing follows the comma, so the name comes from the attribute.
    QTest::newRow("title from tvg-name")
        << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-name=\"Fallback\",\nhttp://h/2.ts\n") << "Fallback"
        << "http://h/2.ts"
        << ""
        << "Uncategorized"
        << "live";
    // With no #EXTINF above it, the address serves as its own name.
    QTest::newRow("bare address") << QByteArray("#EXTM3U\nhttp://h/3.ts\n") << "http://h/3.ts"
                                  << "http://h/3.ts"
                                  << ""
                                  << "Uncategorized"
                                  << "live";
}

void TestM3uParser::entries()
{
    QFETCH(QByteArray, document);
    const M3uParser::Result result = M3uParser::parse(document);
    QVERIFY2(result.m_ok, qPrintable(result.m_error));
    QCOMPARE(result.m_entries.size(), 1);
    const QJsonObject entry = result.m_entries.first().toObject();
    QTEST(entry.value(QLatin1String("name")).toString(), "name");
    QTEST(entry.value(QLatin1String("url")).toString(), "url");
    QTEST(entry.value(QLatin1String("logo")).toString(), "logo");
    QTEST(entry.value(QLatin1String("category")).toString(), "category");
    QTEST(entry.value(QLatin1String("contentType")).toString(), "contentType");
    // Movies and series carry an id of their own and live entries have none, so the field must be
    // absent there and not just empty.
    QCOMPARE(entry.contains(QLatin1String("id")),
             entry.value(QLatin1String("contentType")).toString() != QLatin1String("live"));
}

void TestM3uParser::refusals_data()
{
    // The second column is a part of the error text, so the wording may change as long as the
    // reason stays recognizable.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("html page") << QByteArray("<html><body>Not found</body></html>") << "#EXTM3U";
    QTest::newRow("empty") << QByteArray("") << "empty";
    // An #EXTINF line promises an entry but is none until an address follows.
    QTest::newRow("header only") << QByteArray("#EXTM3U\n#EXTINF:-1,Dangling\n") << "no entries";
    QTest::newRow("prose") << QByteArray("Your subscription has ended.\nPlease renew it\n")
                           << "#EXTM3U";
    // The header makes it a playlist, but a line that is no address is skipped, and then no entry
    // is left.
    QTest::newRow("junk under an #EXTINF")
        << QByteArray("#EXTM3U\n#EXTINF:-1,Dangling\nnot an address at all\n") << "no entries";
}

void TestM3uParser::refusals()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, messagePart);
    const M3uParser::Result result = M3uParser::parse(document);
    QVERIFY(!result.m_ok);
    QVERIFY2(result.m_error.contains(messagePart), qPrintable(result.m_error));
}

void TestM3uParser::readsWhatMediaPlayersRead_data()
{
    // "address" is where the list itself came from and is needed for relative entries only. An
    // empty "notePart" is a strict demand: the parser must then give no notes at all.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("notePart");

    const QString none;
    QTest::newRow("no #EXTM3U, #EXTINF entries")
        << QByteArray("#EXTINF:-1,One\nhttp://h/1.ts\n") << none
        << QStringList{"One | http://h/1.ts | Uncategorized"} << "no #EXTM3U";
    // No header and no #EXTINF, yet each line is a full address. Schemes other than http, here
    // rtmp, count as well.
    QTest::newRow("plain list of addresses")
        << QByteArray("http://h/1.ts\r\nrtmp://h/live/2\r\n") << none
        << QStringList{"http://h/1.ts | http://h/1.ts | Uncategorized",
                       "rtmp://h/live/2 | rtmp://h/live/2 | Uncategorized"}
        << "no #EXTM3U";
    QTest::newRow("text before #EXTM3U")
        << QByteArray("Made with some tool\n#EXTM3U\n#EXTINF:-1,One\nhttp://h/1.ts\n") << none
        << QStringList{"One | http://h/1.ts | Uncategorized"} << "before #EXTM3U";
    // The #EXTINF stays open over the skipped line, so the address after it still gets the name
    // "One". The note gives the number of lines skipped.
    QTest::newRow("prose under an #EXTINF is skipped")
        << QByteArray("#EXTM3U\n#EXTINF:-1,One\nThis channel moved\nhttp://h/1.ts\n") << none
        << QStringList{"One | http://h/1.ts | Uncategorized"} << "1 lines";
    QTest::newRow("markup and a word under an #EXTINF are skipped")
        << QByteArray("#EXTM3U\n#EXTINF:-1,One\n<b>new</b>\nOFFLINE\nhttp://h/1.ts\n") << none
        << QStringList{"One | http://h/1.ts | Uncategorized"} << "2 lines";
    // Only the first address belongs to the #EXTINF. The second is mentioned in the notes and
    // neither becomes an entry nor takes the place of the first.
    QTest::newRow("second address under one #EXTINF")
        << QByteArray("#EXTM3U\n#EXTINF:-1,One\nhttp://h/1.ts\nhttp://spare/1.ts\n"
                      "#EXTINF:-1,Two\nhttp://h/2.ts\n")
        << none
        << QStringList{"One | http://h/1.ts | Uncategorized", "Two | http://h/2.ts | Uncategorized"}
        << "spare";
    QTest::newRow("single quotes")
        << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-logo='http://l/x.png' group-title='Kids',Cartoons\n"
                      "http://h/1.ts\n")
        << none << QStringList{"Cartoons | http://h/1.ts | Kids"} << none;
    // An unquoted value ends at the comma, so "Sport" is the group and "Match" the title.
    QTest::newRow("unquoted values")
        << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-id=abc group-title=Sport,Match\nhttp://h/1.ts\n")
        << none << QStringList{"Match | http://h/1.ts | Sport"} << none;
    QTest::newRow("underscore and upper-case names")
        << QByteArray(
               "#EXTM3U\n#EXTINF:-1 TVG_ID=\"x\" Group_Title=\"Docs\",Nature\nhttp://h/1.ts\n")
        << none << QStringList{"Nature | http://h/1.ts | Docs"} << none;
    // The id's closing quote is missing, so the quotes pair up wrongly from there on. The group is
    // lost to that, but the title must still be found.
    QTest::newRow("stray quote keeps the title")
        << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-id=\"abc group-title=\"News\",Evening News\n"
                      "http://h/1.ts\n")
        << none << QStringList{"Evening News | http://h/1.ts | Uncategorized"} << none;
    // Only the first comma outside quotes separates the title; later ones are part of it.
    QTest::newRow("comma in the title")
        << QByteArray("#EXTM3U\n#EXTINF:-1 group-title=\"A\",News, Weather\nhttp://h/1.ts\n")
        << none << QStringList{"News, Weather | http://h/1.ts | A"} << none;
    // A group named ahead of its #EXTINF applies to the next entry and is then used up, so "Other"
    // must not inherit "Music".
    QTest::newRow("#EXTGRP before #EXTINF")
        << QByteArray("#EXTM3U\n#EXTGRP:Music\n#EXTINF:-1,Radio\nhttp://h/r.mp3\n"
                      "#EXTINF:-1,Other\nhttp://h/o.mp3\n")
        << none
        << QStringList{"Radio | http://h/r.mp3 | Music", "Other | http://h/o.mp3 | Uncategorized"}
        << none;
    QTest::newRow("relative addresses")
        << QByteArray("#EXTM3U\n#EXTINF:-1,Near\nstreams/1.ts\n#EXTINF:-1,Root\n/live/2.ts\n"
                      "#EXTINF:-1,Up\n../3.m3u8\n")
        << "http://host/lists/main.m3u"
        << QStringList{"Near | http://host/lists/streams/1.ts | Uncategorized",
                       "Root | http://host/live/2.ts | Uncategorized",
                       "Up | http://host/3.m3u8 | Uncategorized"}
        << none;
}

void TestM3uParser::readsWhatMediaPlayersRead()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, address);
    QFETCH(QStringList, entries);
    QFETCH(QString, notePart);
    const M3uParser::Result result = M3uParser::parse(document, QUrl(address));
    QVERIFY2(result.m_ok, qPrintable(result.m_error));
    QCOMPARE(summaries(result.m_entries), entries);
    const QString notes = result.m_notes.join(QLatin1String("; "));
    // When no note is expected, any note is a failure. Otherwise one matching part is enough, and
    // further notes are allowed.
    QVERIFY2(notePart.isEmpty() ? notes.isEmpty() : notes.contains(notePart), qPrintable(notes));
}

void TestM3uParser::decodesText_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("name");

    const QString cafe = QStringLiteral("Caf\u00E9 M\u00FCnchen");
    const QString arabic = QStringLiteral("\u0642\u0646\u0627\u0629");
    const QString extended = QStringLiteral("#EXTM3U\n#EXTINF:-1,%1\nhttp://h/1.ts\n");
    // E9 and FC stand alone here and are not valid UTF-8, so the text has to be taken as Latin-1,
    // where they are the two accented letters.
    QTest::newRow("latin-1") << QByteArray(
                                    "#EXTM3U\n#EXTINF:-1,Caf\xE9 M\xFCnchen\nhttp://h/1.ts\n")
                             << cafe;
    QTest::newRow("utf-8") << extended.arg(arabic).toUtf8() << arabic;
    QTest::newRow("utf-8 with bom")
        << QByteArray("\xEF\xBB\xBF") + extended.arg(cafe).toUtf8() << cafe;
    // The byte order mark decides which half of each character comes first; both orders are
    // covered, each with a different text.
    QTest::newRow("utf-16 le") << utf16(extended.arg(arabic), false) << arabic;
    QTest::newRow("utf-16 be") << utf16(extended.arg(cafe), true) << cafe;
    // Valid UTF-8 first, an invalid byte later: the whole text is Latin-1.
    QTest::newRow("utf-8 then latin-1") << extended.arg(cafe).toUtf8() + "#EXTGRP:M\xFCnchen\n"
                                        << QString::fromLatin1(cafe.toUtf8());
}

void TestM3uParser::readsTheSameInPieces_data()
{
    decodesText_data();
}

void TestM3uParser::readsTheSameInPieces()
{
    // Only the document is needed. Whether the name is right is checked by decodesText, and this
    // test asks only for agreement with the reading in one go.
    QFETCH(QByteArray, document);
    const QJsonArray whole = M3uParser::parse(document).m_entries;
    // Pieces of 1 byte cut through each byte order mark, each multi-byte character and each line.
    // Sizes 2 and 7 put the cuts elsewhere; 7 is odd and so also splits UTF-16 units.
    for (const qsizetype pieceSize : {1, 2, 7}) {
        QJsonArray entries;
        // Entries arrive one at a time as JSON text while the document is being fed. They are
        // parsed back into objects to compare with the result of parse(). The array is declared
        // before the parser that writes to it, so it outlives it.
        M3uParser parser({}, [&entries](const QByteArray &entry) {
            entries.append(QJsonDocument::fromJson(entry).object());
        });
        bool readOn = true;
        // feed() returning false ends the loop. The last piece may be shorter: with 10 bytes and a
        // size of 7, the second piece starts at 7 and has min(7, 3) = 3 bytes.
        for (qsizetype start = 0; readOn && start < document.size(); start += pieceSize)
            readOn = parser.feed(QByteArrayView(document).sliced(start).first(
                std::min(pieceSize, document.size() - start)));
        // The parser can't go on when text that began as UTF-8 turns out not to be. Entries
        // already handed out were decoded wrongly, so they are not compared: whoever feeds in
        // pieces has to start again from the first byte with a Latin-1 reading.
        if (!readOn) {
            QVERIFY(parser.needsLatin1Reading());
            continue;
        }
        // The document counts as read only after finish(), so the entries are compared after it
        // and not before.
        QVERIFY(parser.finish().m_ok);
        QCOMPARE(entries, whole);
    }
}

void TestM3uParser::decodesText()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, name);
    const M3uParser::Result result = M3uParser::parse(document);
    QVERIFY2(result.m_ok, qPrintable(result.m_error));
    // Exactly one entry also rules out a leftover from a first reading that was given up.
    QCOMPARE(result.m_entries.size(), 1);
    QCOMPARE(result.m_entries.first().toObject().value(QLatin1String("name")).toString(), name);
    QCOMPARE(result.m_entries.first().toObject().value(QLatin1String("url")).toString(),
             QStringLiteral("http://h/1.ts"));
}

void TestM3uParser::carriesRequestHeaders_data()
{
    // "index" picks the entry to look at, as some rows are about the second one. "headers" is the
    // compact JSON of what remains besides the agent and the referrer, which have fields of their
    // own.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("userAgent");
    QTest::addColumn<QString>("referrer");
    QTest::addColumn<QByteArray>("headers");

    const QString plain = QStringLiteral("http://h/1.ts");
    QTest::newRow("#EXTVLCOPT")
        << QByteArray("#EXTM3U\n#EXTINF:-1,A\n#EXTVLCOPT:http-user-agent=Agent/1.0 (X11)\n"
                      "#EXTVLCOPT:http-referrer=http://ref/\nhttp://h/1.ts\n")
        << 0 << plain << "Agent/1.0 (X11)"
        << "http://ref/" << QByteArray();
    // An option line above the #EXTINF counts for the entry that follows. The blank after the
    // colon is not part of the value.
    QTest::newRow("#EXTVLCOPT before #EXTINF, http-header")
        << QByteArray("#EXTM3U\n#EXTVLCOPT:http-header=X-Token: abc\n#EXTINF:-1,A\nhttp://h/1.ts\n")
        << 0 << plain << ""
        << "" << QByteArray(R"({"X-Token":"abc"})");
    QTest::newRow("entry attributes")
        << QByteArray("#EXTM3U\n#EXTINF:-1 user-agent=\"Agent/2\" referrer=\"http://r2/\",A\n"
                      "http://h/1.ts\n")
        << 0 << plain << "Agent/2"
        << "http://r2/" << QByteArray();
    // Looks at the second entry: its own agent replaces the playlist's, while the referrer, which
    // it does not give, still comes from the #EXTM3U line.
    QTest::newRow("playlist attributes")
        << QByteArray("#EXTM3U user-agent=\"Top/1\" http-referrer=\"http://top/\"\n#EXTINF:-1,A\n"
                      "http://h/1.ts\n#EXTINF:-1 user-agent=\"Mine/1\",B\nhttp://h/2.ts\n")
        << 1 << "http://h/2.ts"
        << "Mine/1"
        << "http://top/" << QByteArray();
    // The agent and referrer are taken out of the JSON object into their own fields, and only the
    // cookie stays among the headers.
    QTest::newRow("#EXTHTTP")
        << QByteArray("#EXTM3U\n#EXTINF:-1,A\n#EXTHTTP:{\"User-Agent\":\"Json/1\",\"Referer\":"
                      "\"http://j/\",\"Cookie\":\"k=v\"}\nhttp://h/1.ts\n")
        << 0 << plain << "Json/1"
        << "http://j/" << QByteArray(R"({"Cookie":"k=v"})");
    // Pairs after the "|" are separated by "&" and percent-decoded, so Pipe%2F1 becomes Pipe/1.
    // The address must end before the "|".
    QTest::newRow("address suffix")
        << QByteArray(
               "#EXTM3U\n#EXTINF:-1,A\nhttp://h/1.ts|User-Agent=Pipe%2F1&Referer=http://p/\n")
        << 0 << plain << "Pipe/1"
        << "http://p/" << QByteArray();
    // Blanks in the suffix must neither cut the agent short nor make the line look like prose.
    QTest::newRow("address suffix with blanks")
        << QByteArray("#EXTM3U\n#EXTINF:-1,A\nhttp://h/1.ts|User-Agent=Mozilla/5.0 (X11; Linux)\n")
        << 0 << plain << "Mozilla/5.0 (X11; Linux)"
        << "" << QByteArray();
    // Three places name an agent, and the one closest to the address wins. Its name in lower case
    // is accepted too.
    QTest::newRow("suffix wins over the entry")
        << QByteArray(
               "#EXTM3U\n#EXTINF:-1 user-agent=\"Attr/1\",A\n#EXTVLCOPT:http-user-agent=Opt/1\n"
               "http://h/1.ts|user-agent=Pipe/1\n")
        << 0 << plain << "Pipe/1"
        << "" << QByteArray();
    // The second entry must come out without an agent; otherwise one channel's headers would be
    // sent to another channel's server.
    QTest::newRow("headers stay with their channel")
        << QByteArray("#EXTM3U\n#EXTINF:-1,A\n#EXTVLCOPT:http-user-agent=Agent/1\nhttp://h/1.ts\n"
                      "#EXTINF:-1,B\nhttp://h/2.ts\n")
        << 1 << "http://h/2.ts"
        << ""
        << "" << QByteArray();
    // A header name can't contain a blank, and the JSON escapes decode to a real line break, which
    // would begin a new header line in a request. Both are dropped while the entry itself is kept.
    QTest::newRow("no header names with blanks or values with line breaks")
        << QByteArray("#EXTM3U\n#EXTINF:-1,A\n#EXTVLCOPT:http-header=Bad Name: x\n"
                      "#EXTHTTP:{\"X-Split\":\"a\\r\\nInjected: 1\"}\nhttp://h/1.ts\n")
        << 0 << plain << ""
        << "" << QByteArray();
}

void TestM3uParser::carriesRequestHeaders()
{
    QFETCH(QByteArray, document);
    QFETCH(int, index);
    QFETCH(QString, userAgent);
    QFETCH(QString, referrer);
    QFETCH(QByteArray, headers);
    const M3uParser::Result result = M3uParser::parse(document);
    QVERIFY2(result.m_ok, qPrintable(result.m_error));
    const QJsonObject entry = result.m_entries.at(index).toObject();
    QTEST(entry.value(QLatin1String("url")).toString(), "url");
    // Absent, not empty, when the playlist gives none: an entry without them is unchanged.
    QCOMPARE(entry.contains(QLatin1String("userAgent")), !userAgent.isEmpty());
    // Reading an absent field gives empty text, so this line alone could not tell "absent" from
    // "empty".
    QCOMPARE(entry.value(QLatin1String("userAgent")).toString(), userAgent);
    QCOMPARE(entry.contains(QLatin1String("referrer")), !referrer.isEmpty());
    QCOMPARE(entry.value(QLatin1String("referrer")).toString(), referrer);
    QCOMPARE(entry.contains(QLatin1String("headers")), !headers.isEmpty());
    // An entry without headers gives an empty object here, which is written as "{}".
    QCOMPARE(QJsonDocument(entry.value(QLatin1String("headers")).toObject())
                 .toJson(QJsonDocument::Compact),
             headers.isEmpty() ? QByteArray("{}") : headers);
}

void TestM3uParser::keepsGuideSources()
{
    // Both spellings of the attribute are read and a comma separates several addresses. 1.xml is
    // named twice but must be listed once, in the place where it came first.
    const M3uParser::Result result = M3uParser::parse(
        "#EXTM3U x-tvg-url=\"http://g/1.xml,http://g/2.xml\" url-tvg=\"http://g/1.xml\"\n"
        "#EXTINF:-1 tvg-id=\"news.one\",One\nhttp://h/1.ts\n");
    QVERIFY2(result.m_ok, qPrintable(result.m_error));
    QCOMPARE(result.m_guideUrls, (QStringList{"http://g/1.xml", "http://g/2.xml"}));
    QCOMPARE(result.m_entries.first().toObject().value(QLatin1String("tvgId")).toString(),
             QStringLiteral("news.one"));
}

// The parser needs no window, so the test runs with a main() without a GUI.
QTEST_GUILESS_MAIN(TestM3uParser)
#include "test_m3u_parser.moc"
