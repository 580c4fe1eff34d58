#include "player/entry_request_headers.h"
#include "player/recovery_policy.h"

#include <QJsonDocument>
#include <QTest>

namespace {

QString browser()
{
    return QString::fromLatin1(RecoveryPolicy::kBrowserUserAgent);
}

// "Name: value" lines, in the order the engine receives them.
QStringList lines(const MpvEngine::HttpHeaders &headers)
{
    QStringList result;
    for (const auto &[name, value] : headers)
        result << name + QStringLiteral(": ") + value;
    return result;
}

} // namespace

// The headers a stream is opened with, from its entry and the recovery's stage.
class TestEntryRequestHeaders : public QObject
{
    Q_OBJECT

private slots:
    void headersFor_data();
    void headersFor();
};

void TestEntryRequestHeaders::headersFor_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("recoveryChangedAgent");
    QTest::addColumn<QStringList>("headers");

    const QString fallback = QString::fromLatin1(RecoveryPolicy::kFallbackUserAgent);
    QTest::newRow("entry without headers: the browser agent alone")
        << QByteArray(R"({"url":"http://h/1.ts"})") << false
        << QStringList{"User-Agent: " + browser()};
    QTest::newRow("entry without headers, recovery agent")
        << QByteArray(R"({"url":"http://h/1.ts"})") << true
        << QStringList{"User-Agent: " + fallback};
    QTest::newRow("entry agent replaces the browser one")
        << QByteArray(R"({"userAgent":"Box/2","referrer":"http://r/","headers":{"X-Token":"t"}})")
        << false << QStringList{"User-Agent: Box/2", "Referer: http://r/", "X-Token: t"};
    QTest::newRow("recovery agent wins over the entry's, the rest stays")
        << QByteArray(R"({"userAgent":"Box/2","referrer":"http://r/"})") << true
        << QStringList{"User-Agent: " + fallback, "Referer: http://r/"};
    QTest::newRow("line breaks and duplicate agents never reach the request")
        << QByteArray(R"({"userAgent":"A\r\nX-Evil: 1","referrer":"http://r/\nX: y",)"
                      R"("headers":{"User-Agent":"Other","Bad\nName":"v","X-Ok":"a\r\nb"}})")
        << false << QStringList{"User-Agent: " + browser()};
}

void TestEntryRequestHeaders::headersFor()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, recoveryChangedAgent);
    RecoveryPolicy policy;
    if (recoveryChangedAgent)
        QCOMPARE(policy.next(PlaybackErrorCode::authFailed).action, RecoveryAction::otherUserAgent);
    QTEST(lines(EntryRequestHeaders::forEntry(QJsonDocument::fromJson(entry).object(), policy)),
          "headers");
}

QTEST_GUILESS_MAIN(TestEntryRequestHeaders)
#include "test_entry_request_headers.moc"
