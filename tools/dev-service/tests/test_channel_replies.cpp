/*
 * Runs the real service against a loopback server that supplies generated playlists, and checks
 * the channel replies it sends back over HTTP. initTestCase starts the source and the service,
 * signs in and imports the large playlist; the tests rely on the port, token and id it leaves in
 * the members. Qt Test runs the slots in declaration order, so memory is measured before the
 * encoding and concurrency tests add their own load.
 */
#include "loopback_server.h"
#include "process_memory.h"
#include "provider_playlist.h"
#include "service_client.h"
#include "service_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int largeEntries = 20'000;
constexpr int smallEntries = 300;
// More than the service's request threads, so that each has served a request.
constexpr int threadWarmUpRequests = 64;
// Must lie between 1 and measuredReplies: the baseline is read inside the measuring loop, and
// otherwise stays 0 and fails the test.
constexpr int warmUpReplies = 10;
constexpr int measuredReplies = 50;
// The limit itself fails: growth from 200000 to 210000 KiB is exactly 5.0 percent, while 209000
// KiB gives 4.5 and passes.
constexpr double allowedDriftPercent = 5.0;
constexpr int concurrentClients = 6;

QJsonObject m3uBody(const std::string &link)
{
    return {{QStringLiteral("name"), QStringLiteral("Provider")},
            {QStringLiteral("type"), QStringLiteral("m3u_url")},
            {QStringLiteral("m3u_url"), QString::fromStdString(link)}};
}

// A missing header gives an empty string, which is how the encoding rows state that no
// Content-Encoding is expected.
std::string headerOf(const ServiceClient::Reply &reply, const std::string &name)
{
    const auto found = reply.m_headers.find(name);
    return found == reply.m_headers.end() ? std::string() : found->second;
}

} // namespace

// Channel replies of large playlists, read from the real service process.
class TestChannelReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void repeatedRepliesKeepResidentMemoryLevel();
    void replyIsTheSameInEveryEncoding_data();
    void replyIsTheSameInEveryEncoding();
    void concurrentRequestsGetTheSameReply();

private:
    std::int64_t addPlaylist(const std::string &path);
    std::string channelsPath(std::int64_t id) const;

    // Members are destroyed in reverse order, so the service object goes before the playlist
    // source and the directory that holds its data.
    QTemporaryDir m_dir;
    LoopbackServer m_source;
    ServiceProcess m_service;
    std::unique_ptr<ServiceClient> m_client;
    QString m_token;
    std::int64_t m_largeId = 0;
    std::string m_identityBody;
};

void TestChannelReplies::initTestCase()
{
    // The text is generated once per route and captured by value, because the handler runs long
    // after this lambda's local has gone.
    const auto serve = [](int entries) {
        const std::string text = ProviderPlaylist::generate(entries).toStdString();
        return [text](const httplib::Request &, httplib::Response &response) {
            response.set_content(text, "audio/x-mpegurl");
        };
    };
    m_source.routes().Get("/large.m3u", serve(largeEntries));
    m_source.routes().Get("/small.m3u", serve(smallEntries));
    m_source.start();
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_service.start(m_dir.filePath(QStringLiteral("data"))),
             qPrintable(m_service.standardError()));
    m_client = std::make_unique<ServiceClient>(m_service.port());
    m_token = m_client->signIn(QStringLiteral("MAC-REPLY-0001"));
    QVERIFY(!m_token.isEmpty());
    m_largeId = addPlaylist("/large.m3u");
    QVERIFY(m_largeId > 0);
}

// A reply without a playlist id ends up as 0 through the JSON defaults, so callers check for a
// positive id instead of a status.
std::int64_t TestChannelReplies::addPlaylist(const std::string &path)
{
    const ServiceClient::Reply added =
        m_client->postJson("/api/v1/playlists", m3uBody(m_source.url(path)), m_token);
    return added.m_json.value(QLatin1String("playlist"))
        .toObject()
        .value(QLatin1String("id"))
        .toInteger();
}

std::string TestChannelReplies::channelsPath(std::int64_t id) const
{
    return "/api/v1/web-player/playlist/" + std::to_string(id) + "/channels";
}

void TestChannelReplies::repeatedRepliesKeepResidentMemoryLevel()
{
    // Small requests first give every request thread its stack and allocator state, and the
    // first replies make the reply's form; from then on a reply must not hold memory.
    for (int request = 0; request < threadWarmUpRequests; ++request)
        QCOMPARE(m_client->get("/api/v1/playlists", m_token).m_status, 200);
    const std::string path = channelsPath(m_largeId);
    std::size_t bodySize = 0;
    qint64 afterWarmUp = 0;
    for (int reply = 1; reply <= measuredReplies; ++reply) {
        const ServiceClient::Reply channels = m_client->get(path, m_token);
        QCOMPARE(channels.m_status, 200);
        // The first body sets the size for all later ones; replies of varying size would make the
        // memory readings hard to compare.
        if (reply == 1)
            bodySize = channels.m_body.size();
        QCOMPARE(channels.m_body.size(), bodySize);
        if (reply == warmUpReplies)
            afterWarmUp = ProcessMemory::residentKib(m_service.processId());
    }
    const qint64 afterAll = ProcessMemory::residentKib(m_service.processId());
    // Guards the division below against a zero baseline.
    QVERIFY(afterWarmUp > 0);
    // Signed on purpose of the comparison: shrinking memory gives a negative drift and passes.
    const double driftPercent = 100.0 * double(afterAll - afterWarmUp) / double(afterWarmUp);
    QVERIFY2(driftPercent < allowedDriftPercent,
             qPrintable(QStringLiteral("resident memory went from %1 KiB after %2 replies to %3 "
                                       "KiB after %4 (%5 %)")
                            .arg(afterWarmUp)
                            .arg(warmUpReplies)
                            .arg(afterAll)
                            .arg(measuredReplies)
                            .arg(driftPercent, 0, 'f', 1)));
}

void TestChannelReplies::replyIsTheSameInEveryEncoding_data()
{
    QTest::addColumn<QString>("acceptEncoding");
    QTest::addColumn<QString>("contentEncoding");
    // Comes first so that in a full run the uncompressed body becomes the reference for the other
    // rows.
    QTest::newRow("identity") << QStringLiteral("identity") << QString();
    QTest::newRow("gzip") << QStringLiteral("gzip") << QStringLiteral("gzip");
    // gzip is expected although br has the higher weight; in the last row q=0 marks gzip as not
    // acceptable, so the body must come plain.
    QTest::newRow("gzip among others")
        << QStringLiteral("br;q=1.0, gzip;q=0.8, deflate") << QStringLiteral("gzip");
    QTest::newRow("gzip refused") << QStringLiteral("gzip;q=0") << QString();
}

void TestChannelReplies::replyIsTheSameInEveryEncoding()
{
    QFETCH(QString, acceptEncoding);
    QFETCH(QString, contentEncoding);
    const ServiceClient::Reply reply = m_client->get(
        channelsPath(m_largeId), m_token, {{"Accept-Encoding", acceptEncoding.toStdString()}});
    QCOMPARE(reply.m_status, 200);
    QCOMPARE(QString::fromStdString(headerOf(reply, "Content-Encoding")), contentEncoding);
    QVERIFY(reply.m_isJson);
    QCOMPARE(reply.m_json.value(QLatin1String("channels")).toArray().size(), largeEntries);
    // The body is exactly the compact JSON of its own content, as Qt writes it.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(reply.m_body));
    // Needs m_body already decompressed. Stray whitespace, other escapes or unsorted keys would
    // fail: {"b":1,"a":2} comes back from Qt as {"a":2,"b":1}.
    QCOMPARE(document.toJson(QJsonDocument::Compact).toStdString(), reply.m_body);
    if (m_identityBody.empty())
        m_identityBody = reply.m_body;
    QCOMPARE(reply.m_body, m_identityBody);
}

void TestChannelReplies::concurrentRequestsGetTheSameReply()
{
    // A newly added playlist, so the concurrent requests are the first to ask for its channels.
    const std::int64_t id = addPlaylist("/small.m3u");
    QVERIFY(id > 0);
    // Sized before the threads start: each thread writes its own element, so no lock is needed and
    // nothing is reallocated under them.
    std::vector<ServiceClient::Reply> replies(concurrentClients);
    std::vector<std::thread> clients;
    clients.reserve(concurrentClients);
    for (int index = 0; index < concurrentClients; ++index) {
        clients.emplace_back([this, id, index, &replies] {
            replies[index] = ServiceClient(m_service.port()).get(channelsPath(id), m_token);
        });
    }
    // Join before checking anything: a failing QCOMPARE returns at once, and destroying a joinable
    // std::thread terminates the program.
    for (std::thread &client : clients)
        client.join();
    for (const ServiceClient::Reply &reply : replies) {
        QCOMPARE(reply.m_status, 200);
        QCOMPARE(reply.m_json.value(QLatin1String("channels")).toArray().size(), smallEntries);
        QCOMPARE(reply.m_body, replies.front().m_body);
    }
}

// Runs without a GUI application; the .moc include below is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestChannelReplies)
#include "test_channel_replies.moc"
