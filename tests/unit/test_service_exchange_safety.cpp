/*
 * Runs ApiService calls against local fake servers and checks what is left behind: the returned
 * value, the console line and the stored token. Each row of exchanges_data() names an operation
 * and the reply to serve; exchanges() registers that reply, makes the call through operations()
 * and compares. A second server on another port must receive no request, and a follow-up call must
 * carry no cookie. init() rebuilds profile and servers for each row, so no row sees another's
 * state.
 */
#include "platform/platform_registry.h"
#include "services/api_service.h"
#include "services/service_request.h"
#include "support/fake_service.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Stored before each row and expected afterwards, unless a sign-in has replaced it.
const QString kToken = QStringLiteral("tok-safe");
// The 12 must match the id that operations() passes to fetchChannels().
const QByteArray kChannels = "/api/v1/web-player/playlist/12/channels";
const QByteArray kPlaylists = "/api/v1/playlists";
const QByteArray kBootstrap = "/api/v1/device/bootstrap";

// Global because a Qt message handler is a plain function without a context pointer.
QStringList g_console;

void captureConsole(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Keeps info messages only; messages of other types are dropped and not passed on.
    if (type == QtInfoMsg)
        g_console << message;
}

QString mapText(const QVariantMap &map)
{
    // QJsonObject writes its keys in sorted order, so expected texts can be matched as plain
    // prefixes.
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

// Each operation folded into text; channel lists by their size, so a large list compares short.
QHash<QString, std::function<QString()>> operations()
{
    // waitFor() runs an event loop until the coroutine ends, which turns each call into a blocking
    // one. The fetchChannels result is dereferenced unchecked, so a failed call has to yield an
    // empty list rather than null.
    return {
        {"fetchChannels",
         [] {
             return QStringLiteral("%1 entries")
                 .arg(QCoro::waitFor(ApiService::fetchChannels(12))->size());
         }},
        {"fetchPlaylistsFull",
         [] {
             return QStringLiteral("%1 playlists")
                 .arg(QCoro::waitFor(ApiService::fetchPlaylistsFull()).size());
         }},
        {"addPlaylist",
         [] {
             return mapText(QCoro::waitFor(ApiService::addPlaylist(QJsonObject{{"name", "Home"}})));
         }},
        {"bootstrap", [] { return mapText(QCoro::waitFor(ApiService::bootstrap())); }},
    };
}

QHash<QString, std::pair<QByteArray, QByteArray>> endpoints()
{
    // The keys must be the same as in operations(). An unknown name would give an empty method and
    // path here, and an empty function there, which throws when called.
    return {{"fetchChannels", {"GET", kChannels}},
            {"fetchPlaylistsFull", {"GET", kPlaylists}},
            {"addPlaylist", {"POST", kPlaylists}},
            {"bootstrap", {"POST", kBootstrap}}};
}

QByteArray channelsBody(int entries)
{
    QJsonArray channels;
    for (int i = 0; i < entries; ++i)
        channels << QJsonObject{{"name", QStringLiteral("Channel %1").arg(i)},
                                {"url", QStringLiteral("http://tv.example/live/%1.ts").arg(i)},
                                {"logo", QStringLiteral("http://tv.example/logo/%1.png").arg(i)},
                                {"category", QStringLiteral("Group %1").arg(i % 400)},
                                {"contentType", "live"}};
    return QJsonDocument(QJsonObject{{"success", true}, {"channels", channels}})
        .toJson(QJsonDocument::Compact);
}

FakeService::Reply answer(const QByteArray &body)
{
    return FakeService::json(200, body);
}

FakeService::Reply redirect(const QByteArray &location)
{
    // Status 307 keeps method and body, so a followed sign-in redirect would arrive at its target
    // as the same POST.
    FakeService::Reply reply = FakeService::json(307, {});
    reply.headers << std::pair<QByteArray, QByteArray>("Location", location);
    return reply;
}

QByteArray signInWithToken(const QByteArray &tokenJson)
{
    return R"({"success":true,"token":)" + tokenJson + R"(,"device":{"device_id":"D-1"}})";
}

// A listening socket whose accept queue is already full: the kernel drops further
// connection attempts, so a client waits in its connection phase for ever.
class SilentListener
{
public:
    SilentListener()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            qFatal("Cannot bind the listener of the silent server");
        ::listen(m_listener, 0);
        // The port was left at 0 for bind(), so the kernel picked a free one. getsockname() writes
        // it into address, which both m_port and the connect() below rely on.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        // Only takes the one place of the backlog; whether it got it shows in the test itself.
        (void)::connect(m_filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
    }
    ~SilentListener()
    {
        ::close(m_filler);
        ::close(m_listener);
    }
    // The object owns two descriptors; a copy would close them a second time.
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }

private:
    int m_listener = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

} // namespace

Q_DECLARE_METATYPE(FakeService::Reply)

// How the service client behaves against a misbehaving service, a hostile redirect or a
// slow one: each call ends with its empty result and its console line, or succeeds where a
// slow but healthy service answers.
class TestServiceExchangeSafety : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exchanges_data();
    void exchanges();

private:
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
    // Differs from m_service by its port, which is enough to make it another origin.
    std::unique_ptr<FakeService> m_elsewhere;
};

void TestServiceExchangeSafety::initTestCase()
{
    qInstallMessageHandler(captureConsole);
}

void TestServiceExchangeSafety::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_elsewhere = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    QCoro::waitFor(
        PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, kToken));
    // Cleared last, so lines printed during set-up do not count against the row.
    g_console.clear();
}

void TestServiceExchangeSafety::cleanup()
{
    // The token is removed while the profile still exists; the objects then go in reverse order of
    // creation.
    QCoro::waitFor(PlatformRegistry::instance().credentials()->remove(ApiService::kTokenKey));
    m_elsewhere.reset();
    m_service.reset();
    m_profile.reset();
}

// The rows that test time limits really wait: 15 s twice, then 10, 30 and 60 s, so the full table
// takes more than two minutes.
void TestServiceExchangeSafety::exchanges_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<FakeService::Reply>("reply");
    QTest::addColumn<bool>("silentHost"); // the base URL leads to a host that never accepts
    QTest::addColumn<QString>("result");  // the result starts with this
    QTest::addColumn<QString>("console"); // the one console line starts with this; "" none
    QTest::addColumn<QString>("storedToken");

    // Only the beginning of the JSON text, because the reason after the prefix varies; the
    // trickling row appends the reason it expects.
    const QString failedSignIn =
        R"({"message":")" + QString::fromUtf8(ApiService::kConnectionFailurePrefix);
    // Ports are known only once init() has run, which is after this table is built, so exchanges()
    // fills in the placeholder.
    const QByteArray elsewhere = "http://127.0.0.1:{elsewhere}";

    QTest::newRow("redirect to another port")
        << "fetchChannels" << redirect(elsewhere + kChannels) << false << "0 entries"
        << "Fetch channels error: Refused a redirect to another origin" << kToken;
    QTest::newRow("sign-in redirected to another port")
        << "bootstrap" << redirect(elsewhere + kBootstrap) << false << failedSignIn << "" << kToken;
    // The path redirects to itself within the same origin, so the origin check does not stop it
    // and the limit on redirects has to.
    QTest::newRow("too many redirects")
        << "fetchChannels" << redirect(kChannels) << false << "0 entries"
        << "Fetch channels error: " << kToken;
    // Expecting kToken afterwards shows that a refused token does not overwrite the one already
    // stored.
    QTest::newRow("token with CR LF")
        << "bootstrap" << answer(signInWithToken(R"("abc\r\nX-Injected: 1")")) << false
        << failedSignIn << "" << kToken;
    QTest::newRow("token with NUL") << "bootstrap" << answer(signInWithToken(R"("abc\u0000def")"))
                                    << false << failedSignIn << "" << kToken;
    QTest::newRow("token with a space") << "bootstrap" << answer(signInWithToken(R"("abc def")"))
                                        << false << failedSignIn << "" << kToken;
    // The closing brace right after "success" also proves that the token is not handed back to the
    // caller, since its key would sort behind.
    QTest::newRow("token of visible ASCII")
        << "bootstrap" << answer(signInWithToken(R"("eyJ.abc-_~+/=")")) << false
        << R"({"device":{"device_id":"D-1"},"success":true})"
        << ""
        << "eyJ.abc-_~+/=";

    FakeService::Reply endless = answer({});
    endless.endless = true;
    QTest::newRow("reply past the cap")
        << "fetchChannels" << endless << false << "0 entries"
        << QStringLiteral("Fetch channels error: The reply is larger than %1 bytes")
               .arg(ServiceRequest::kReplyCap)
        << kToken;
    // Counterpart of the row above: a list this long must still fit under kReplyCap.
    QTest::newRow("260 000 entries load")
        << "fetchChannels" << answer(channelsBody(260'000)) << false << "260000 entries"
        << "" << kToken;

    // The whole list arrives and parses, but the connection is reset before its announced end.
    FakeService::Reply cut = answer(channelsBody(3));
    // Read before the padding is added, so the cut falls right behind the JSON, 1000 bytes short
    // of the full body.
    cut.cutAfter = cut.body.size();
    cut.body += QByteArray(1000, ' ');
    QTest::newRow("reset mid-body") << "fetchChannels" << cut << false << "0 entries"
                                    << "Fetch channels error: " << kToken;

    // 15 s lies between the 10000 ms allowed for connecting and the 30000 ms allowed without
    // movement, so the row fails if the connection limit also covers waiting for the reply.
    FakeService::Reply slowChannels = answer(channelsBody(2));
    slowChannels.delay = 15s;
    QTest::newRow("channels after 15 s") << "fetchChannels" << slowChannels << false << "2 entries"
                                         << "" << kToken;
    FakeService::Reply slowAdd = answer(R"({"success":true})");
    slowAdd.delay = 15s;
    QTest::newRow("add-playlist after 15 s")
        << "addPlaylist" << slowAdd << false << R"({"success":true})"
        << "" << kToken;

    // The reply given here is not used, because the base URL points at the SilentListener.
    QTest::newRow("silent connection")
        << "fetchPlaylistsFull" << answer({}) << true << "0 playlists"
        << "Fetch playlists full error: No connection to the service within 10000 ms" << kToken;
    // Unlike the row above, the connection succeeds here, so the limit on inactivity has to end
    // the call.
    FakeService::Reply hang;
    hang.hang = true;
    QTest::newRow("silent after the request")
        << "fetchPlaylistsFull" << hang << false << "0 playlists"
        << "Fetch playlists full error: Nothing moved for 30000 ms" << kToken;
    // With a pace of 1 s the 30000 ms limit on inactivity does not strike, so the 60000 ms limit
    // on the whole exchange has to. The "late" token must not be stored.
    FakeService::Reply trickle = answer(signInWithToken(R"("late")") + QByteArray(100, ' '));
    trickle.trickle = 1s;
    QTest::newRow("trickling sign-in")
        << "bootstrap" << trickle << false << failedSignIn + "No reply within 60000 ms"
        << "" << kToken;

    FakeService::Reply cookie = answer(R"({"success":true,"playlists":[]})");
    cookie.headers << std::pair<QByteArray, QByteArray>("Set-Cookie", "session=abc; Path=/");
    QTest::newRow("Set-Cookie") << "fetchPlaylistsFull" << cookie << false << "0 playlists"
                                << "" << kToken;
}

void TestServiceExchangeSafety::exchanges()
{
    QFETCH(QString, operation);
    QFETCH(FakeService::Reply, reply);
    QFETCH(bool, silentHost);
    QFETCH(QString, result);
    QFETCH(QString, console);
    QFETCH(QString, storedToken);

    for (auto &header : reply.headers)
        header.second.replace("{elsewhere}", QByteArray::number(m_elsewhere->port()));
    const auto [method, path] = endpoints().value(operation);
    m_service->on(method, path, reply);
    // Answers with a sign-in of its own, so a followed bootstrap redirect would show up as the
    // stored token "stolen" as well as in the request count.
    m_elsewhere->on(method, path, answer(signInWithToken(R"("stolen")")));
    // Built for every row but used only by those with silentHost; it has to live until the call
    // has ended.
    SilentListener silent;
    if (silentHost)
        m_profile->pointAt(silent.baseUrl());

    const QString actual = operations().value(operation)();
    QVERIFY2(actual.startsWith(result), qPrintable(actual));
    // An empty column demands silence, and any other text demands exactly one line, so an extra
    // message fails the row as well.
    if (console.isEmpty()) {
        QCOMPARE(g_console, QStringList());
    } else {
        QCOMPARE(g_console.size(), 1);
        QVERIFY2(g_console.first().startsWith(console), qPrintable(g_console.first()));
    }
    // Compared as an optional, so a missing token fails too.
    QCOMPARE(QCoro::waitFor(ApiService::getToken()), std::optional<QString>(storedToken));

    // Nothing reached the other origin, and a later call sends no cookie back.
    QCOMPARE(m_elsewhere->requests().size(), 0);
    // Needed after the silent row, which moved the base URL to the listener.
    m_profile->pointAt(m_service->baseUrl());
    // Some rows used this same path for their own reply, one of them hanging, so the follow-up
    // call gets a plain answer. It has no "playlists" key, which counts as 0 playlists.
    m_service->on("GET", kPlaylists, answer(R"({"success":true})"));
    QCOMPARE(operations().value("fetchPlaylistsFull")(), QStringLiteral("0 playlists"));
    // The list holds the row's own requests and the follow-up one; the latter would carry
    // "session=abc" if the client kept cookies.
    for (const FakeService::Request &request : m_service->requests())
        QVERIFY2(!request.hasHeader("Cookie"), request.target.constData());
}

QTEST_GUILESS_MAIN(TestServiceExchangeSafety)
#include "test_service_exchange_safety.moc"
