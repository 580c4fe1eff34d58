/*
 * Runs the network diagnostics against loopback servers and checks its two rows, name lookup and
 * latency, separately: a host can resolve while the connection fails, but in the rows here a
 * failed lookup also fails the latency. The state takes its address from the preference store, so
 * a test first calls setBaseUrl on the profile made by init and then starts the run. runOnce
 * starts one run and waits for its finished signal; the results are read after that.
 */
#include "platform/platform_registry.h"
#include "screens/settings/network_diagnostics_screen_state.h"
#include "services/api_service.h"
#include "support/fake_service.h"
#include "support/test_profile.h"

#include <QTcpServer>
#include <QtTest>

using Result = NetworkDiagnosticsScreenState::Result;

namespace {

// Longer than any run may take: the request limit plus the resolver's own.
constexpr int kRunWaitMs = 60'000;

// Stores the text unparsed, so a row can also feed in something that is no full address, such as
// "no-such-host.invalid" without a scheme.
void setBaseUrl(const QString &text)
{
    PlatformRegistry::instance().preferences()->setText(ApiService::kBaseUrlKey, text);
}

} // namespace

class TestNetworkDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_profile = std::make_unique<TestProfile>(); }
    void cleanup() { m_profile.reset(); }
    void hostOf_data();
    void hostOf();
    void runs_data();
    void runs();
    void serverThatNeverAnswersEnds();
    void recheckResetsBothRows();

private:
    void runOnce(NetworkDiagnosticsScreenState &state);

    std::unique_ptr<TestProfile> m_profile;
};

void TestNetworkDiagnostics::hostOf_data()
{
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<QString>("host");
    QTest::newRow("https") << "https://api.example.org"
                           << "api.example.org";
    QTest::newRow("port and path") << "http://127.0.0.1:8080/x"
                                   << "127.0.0.1";
    QTest::newRow("no scheme") << "api.example.org"
                               << "";
    // Text that does not parse is given back whole, so there is still something to show.
    // "api.example.org" above does parse, as a path without a host, and therefore gives an empty
    // string.
    QTest::newRow("not a URL at all") << "http://exa mple.org"
                                      << "http://exa mple.org";
}

void TestNetworkDiagnostics::hostOf()
{
    QFETCH(QString, baseUrl);
    QFETCH(QString, host);
    QCOMPARE(NetworkDiagnosticsScreenState::hostOf(baseUrl), host);
}

void TestNetworkDiagnostics::runOnce(NetworkDiagnosticsScreenState &state)
{
    // The spy has to listen before the run starts, or a quick finish could go unnoticed and the
    // wait would run to its limit.
    QSignalSpy finished(&state, &NetworkDiagnosticsScreenState::finished);
    state.runDiagnostics();
    QVERIFY(state.running());
    QVERIFY(finished.wait(kRunWaitMs));
    QVERIFY(!state.running());
}

void TestNetworkDiagnostics::runs_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<QString>("host");
    QTest::addColumn<Result>("dns");
    QTest::addColumn<Result>("latency");

    // "<service>" stands for the loopback service's address.
    QTest::newRow("answers 200") << 200 << "<service>"
                                 << "127.0.0.1" << Result::Succeeded << Result::Succeeded;
    // Any status line is an answer, whatever its code.
    for (int answer : {301, 400, 404, 407, 418, 500, 503})
        QTest::addRow("answers %d, still a latency", answer)
            << answer << "<service>"
            << "127.0.0.1" << Result::Succeeded << Result::Succeeded;
    QTest::newRow("localhost by name") << 200 << "<service by name>"
                                       << "localhost" << Result::Succeeded << Result::Succeeded;
    QTest::newRow("host that does not resolve")
        << 200 << "http://no-such-host.invalid"
        << "no-such-host.invalid" << Result::Failed << Result::Failed;
    QTest::newRow("no scheme") << 200 << "no-such-host.invalid"
                               << "" << Result::Failed << Result::Failed;
    QTest::newRow("refused connection") << 200 << "<closed port>"
                                        << "127.0.0.1" << Result::Succeeded << Result::Failed;
}

void TestNetworkDiagnostics::runs()
{
    QFETCH(int, status);
    QFETCH(QString, baseUrl);
    QFETCH(QString, host);
    QFETCH(Result, dns);
    QFETCH(Result, latency);

    FakeService service;
    service.on("GET", "/", FakeService::json(status, R"({"ok":true})"));
    QTcpServer closed;
    // Listening and closing again yields a port number that was free a moment ago. With no
    // listener there, a connection is refused, while the address itself still counts as resolved.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    if (baseUrl == "<service>")
        baseUrl = service.baseUrl().toString();
    else if (baseUrl == "<service by name>")
        baseUrl = QStringLiteral("http://localhost:%1").arg(service.port());
    else if (baseUrl == "<closed port>")
        baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    setBaseUrl(baseUrl);

    NetworkDiagnosticsScreenState state;
    runOnce(state);
    QCOMPARE(state.host(), host);
    QCOMPARE(state.dnsResult(), dns);
    QCOMPARE(state.latencyResult(), latency);
    // A time is negative unless its row succeeded, and 0 ms is a valid time. Comparing the two
    // booleans catches both a failed row with a time and a succeeded row without one.
    QCOMPARE(state.dnsTime() >= 0, dns == Result::Succeeded);
    QCOMPARE(state.latencyTime() >= 0, latency == Result::Succeeded);
    if (latency == Result::Succeeded)
        QCOMPARE(service.requests().size(), 1);
}

void TestNetworkDiagnostics::serverThatNeverAnswersEnds()
{
    FakeService service;
    FakeService::Reply hang;
    // The service takes the request but does not answer, so the run ends through the request's own
    // limit. kRunWaitMs has to stay above that limit, or runOnce gives up first.
    hang.hang = true;
    service.on("GET", "/", hang);
    setBaseUrl(service.baseUrl().toString());

    NetworkDiagnosticsScreenState state;
    runOnce(state);
    QCOMPARE(state.dnsResult(), Result::Succeeded);
    QCOMPARE(state.latencyResult(), Result::Failed);
    QCOMPARE(service.requests().size(), 1);
}

void TestNetworkDiagnostics::recheckResetsBothRows()
{
    FakeService service;
    service.on("GET", "/", FakeService::json(200, "{}"));
    setBaseUrl(service.baseUrl().toString());
    NetworkDiagnosticsScreenState state;
    runOnce(state);
    QCOMPARE(state.latencyResult(), Result::Succeeded);

    QSignalSpy finished(&state, &NetworkDiagnosticsScreenState::finished);
    state.runDiagnostics();
    // These four checks run before control returns to the event loop, so they see the reset made
    // by runDiagnostics itself and not a result of the second run.
    QCOMPARE(state.dnsResult(), Result::Unknown);
    QCOMPARE(state.latencyResult(), Result::Unknown);
    QCOMPARE(state.dnsTime(), -1);
    QCOMPARE(state.latencyTime(), -1);
    // A second press while running starts nothing new.
    state.runDiagnostics();
    QVERIFY(finished.wait(kRunWaitMs));
    QCOMPARE(finished.size(), 1);
    // One request from runOnce and one from the run just finished. A third would mean that the
    // press during the run had started its own.
    QCOMPARE(service.requests().size(), 2);
}

QTEST_GUILESS_MAIN(TestNetworkDiagnostics)
#include "test_network_diagnostics.moc"
