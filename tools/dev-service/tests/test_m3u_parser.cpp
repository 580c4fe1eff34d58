#include "m3u_parser.h"

#include <QJsonArray>
#include <QtTest>

// Parsing of playlist documents as they come from real providers.
class TestM3uParser : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void refusals_data();
    void refusals();
};

void TestM3uParser::entries_data()
{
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
    QTest::newRow("comma inside quoted group")
        << QByteArray(
               "#EXTM3U\n#EXTINF:-1 group-title=\"Movies, Drama\",Film\nhttp://h/movie/u/p/7.mp4\n")
        << "Film"
        << "http://h/movie/u/p/7.mp4"
        << ""
        << "Movies, Drama"
        << "movie";
    QTest::newRow("series address")
        << QByteArray("#EXTM3U\n#EXTINF:0,Show S01E02\nhttp://h/series/u/p/9.mkv\n")
        << "Show S01E02"
        << "http://h/series/u/p/9.mkv"
        << ""
        << "Uncategorized"
        << "series";
    QTest::newRow("crlf, bom and extgrp")
        << QByteArray(
               "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,Radio\r\n#EXTGRP:Music\r\nhttp://h/radio.mp3\r\n")
        << "Radio"
        << "http://h/radio.mp3"
        << ""
        << "Music"
        << "live";
    QTest::newRow("title from tvg-name")
        << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-name=\"Fallback\",\nhttp://h/2.ts\n") << "Fallback"
        << "http://h/2.ts"
        << ""
        << "Uncategorized"
        << "live";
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
    QCOMPARE(entry.contains(QLatin1String("id")),
             entry.value(QLatin1String("contentType")).toString() != QLatin1String("live"));
}

void TestM3uParser::refusals_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("html page") << QByteArray("<html><body>Not found</body></html>") << "#EXTM3U";
    QTest::newRow("empty") << QByteArray("") << "empty";
    QTest::newRow("header only") << QByteArray("#EXTM3U\n#EXTINF:-1,Dangling\n") << "no entries";
}

void TestM3uParser::refusals()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, messagePart);
    const M3uParser::Result result = M3uParser::parse(document);
    QVERIFY(!result.m_ok);
    QVERIFY2(result.m_error.contains(messagePart), qPrintable(result.m_error));
}

QTEST_GUILESS_MAIN(TestM3uParser)
#include "test_m3u_parser.moc"
