#include "accessibility_bus_stand_in.h"
#include "accessible_texts.h"
#include "child_program.h"
#include "demo_catalogue.h"
#include "service_request_log.h"

#include "platform/credential_store.h"
#include "platform/preference_store.h"
#include "services/api_service.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The first start of the service generates the demo media with ffmpeg.
constexpr int kServiceStartMs = 60'000;
constexpr int kSignInMs = 30'000;
constexpr int kDashboardMs = 20'000;
constexpr int kScreenshotMs = 10'000;

const QString kBearer = QStringLiteral("Bearer <redacted>");
const QString kConfigPath = QStringLiteral("/api/v1/web-player/config");
const QString kChannelsPattern = QStringLiteral(R"(/api/v1/web-player/playlist/\d+/channels)");
const QString kAnnouncementPath = QStringLiteral("/api/v1/announcement/active");

} // namespace

// A new user's first start, with nothing faked: the real player signs in to the real dev
// service with the demo catalogue, under the test session's X server and keyring, and its
// dashboard shows the catalogue.
class TestE2eDashboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void signsInThenLoadsTheCatalogue();
    void dashboardShowsTheCatalogueCounts();
    void screenshotShowsTheWindow();
    void endsOnSigtermAfterExactlyTheExpectedRequests();

private:
    QString path(const QString &name) const { return m_root.filePath(name); }
    QProcessEnvironment childEnvironment() const;
    QString screenshotPath() const;
    bool takeScreenshot();
    static bool looksRendered(const QImage &image);
    QByteArray diagnostics();

    QTemporaryDir m_root;
    ChildProgram m_service{QStringLiteral("dev service")};
    ChildProgram m_player{QStringLiteral("player")};
    std::unique_ptr<ServiceRequestLog> m_log;
    AccessibilityBusStandIn m_accessibilityBus;
};

QProcessEnvironment TestE2eDashboard::childEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    // The real X server of the test session, never the offscreen platform.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    // The accessibility tree goes to the bus the stand-in names, where the test reads it.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    return environment;
}

QString TestE2eDashboard::screenshotPath() const
{
    return QStringLiteral(TAVRIN_ARTIFACTS_DIR "/e2e_dashboard.png");
}

QByteArray TestE2eDashboard::diagnostics()
{
    return ("player output:\n" + m_player.output() + "\ndev service output:\n" + m_service.output()).toLocal8Bit();
}

void TestE2eDashboard::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "runs under ./scripts/with-test-session");
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "runs under ./scripts/with-test-session");
    const QString serviceData = path(QStringLiteral("service"));
    const QString portFile = path(QStringLiteral("service.port"));
    m_log = std::make_unique<ServiceRequestLog>(serviceData);

    m_service.start(QStringLiteral(TAVRIN_DEV_SERVICE),
                    {QStringLiteral("--data-dir"), serviceData, QStringLiteral("--demo"), QStringLiteral("--host"),
                     QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QStringLiteral("0"),
                     QStringLiteral("--port-file"), portFile},
                    childEnvironment());
    const auto port = [&] { return QFile::exists(portFile) ? QFile(portFile).size() : 0; };
    QTRY_VERIFY_WITH_TIMEOUT(port() > 0 || !m_service.running(), kServiceStartMs);
    QVERIFY2(m_service.running(), diagnostics().constData());
    QFile portText(portFile);
    QVERIFY(portText.open(QIODevice::ReadOnly));
    const int servicePort = portText.readAll().trimmed().toInt();
    QVERIFY(servicePort > 0);

    // Points the fresh profile at the service, through the store the player opens itself.
    const auto preferences =
        PreferenceStore::open(path(QStringLiteral("data/tavrin/tavrin-player/preferences.sqlite")));
    QVERIFY(preferences);
    QVERIFY(preferences->setText(QString::fromLatin1(ApiService::kBaseUrlKey),
                                 QStringLiteral("http://127.0.0.1:%1").arg(servicePort)));

    // The session's keyring outlives one run of this test; a fresh profile has no credentials.
    const CredentialStore credentials;
    QVERIFY(QCoro::waitFor(credentials.remove(QString::fromLatin1(ApiService::kTokenKey))).ok);
    QVERIFY(QCoro::waitFor(credentials.remove(QString::fromLatin1(ApiService::kDevicePasswordKey))).ok);

    QVERIFY(m_accessibilityBus.registerOnSessionBus());
    m_player.start(QStringLiteral(TAVRIN_PLAYER), {}, childEnvironment());
    QVERIFY2(m_player.running(), diagnostics().constData());
}

void TestE2eDashboard::cleanupTestCase()
{
    m_player.stop();
    QVERIFY2(m_service.stop(), "the dev service ends on SIGTERM");
}

void TestE2eDashboard::signsInThenLoadsTheCatalogue()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_log->contains(QStringLiteral("GET"), kChannelsPattern) || !m_player.running(),
                             kSignInMs);
    QVERIFY2(m_player.running(), diagnostics().constData());

    const QList<LoggedRequest> requests = m_log->read();
    const LoggedRequest &first = requests.first();
    QCOMPARE(first.method, QStringLiteral("POST"));
    QCOMPARE(first.target, QString::fromLatin1(ApiService::kBootstrapPath));
    QVERIFY2(!first.authorization, "sign-in presents no token");
    QVERIFY(m_log->contains(QStringLiteral("GET"), kConfigPath));
}

void TestE2eDashboard::dashboardShowsTheCatalogueCounts()
{
    const QStringList expected{
        QStringLiteral("%1 Channels").arg(DemoCatalogue::liveChannels),
        QStringLiteral("%1 Movies").arg(DemoCatalogue::movies),
        QStringLiteral("%1 Series").arg(DemoCatalogue::serverSideSeries + DemoCatalogue::episodeEntries),
    };
    const AccessibleTexts reader(QDBusConnection::sessionBus());
    QStringList shown;
    const auto showsCounts = [&] {
        shown = reader.of(m_player.processId());
        return std::all_of(expected.begin(), expected.end(), [&](const QString &text) { return shown.contains(text); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(showsCounts() || !m_player.running(), kDashboardMs);
    QVERIFY2(showsCounts(), qPrintable(QStringLiteral("expected %1 among the shown texts: %2")
                                           .arg(expected.join(QStringLiteral(", ")), shown.join(QStringLiteral(" | ")))));
}

bool TestE2eDashboard::looksRendered(const QImage &image)
{
    // A blank or unpainted window has a handful of colours; text and tiles have many.
    constexpr int kMinColours = 32;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height() && colours.size() < kMinColours; y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    return colours.size() >= kMinColours;
}

bool TestE2eDashboard::takeScreenshot()
{
    QFile::remove(screenshotPath());
    const int exitCode = QProcess::execute(QStringLiteral("ffmpeg"),
                                           {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                            QStringLiteral("-f"), QStringLiteral("x11grab"), QStringLiteral("-draw_mouse"),
                                            QStringLiteral("0"), QStringLiteral("-i"),
                                            qEnvironmentVariable("DISPLAY"), QStringLiteral("-frames:v"),
                                            QStringLiteral("1"), screenshotPath()});
    return exitCode == 0 && looksRendered(QImage(screenshotPath()));
}

void TestE2eDashboard::screenshotShowsTheWindow()
{
    QVERIFY2(m_player.running(), diagnostics().constData());
    QTRY_VERIFY_WITH_TIMEOUT(takeScreenshot(), kScreenshotMs);
    qInfo().noquote() << "screenshot:" << screenshotPath();
}

void TestE2eDashboard::endsOnSigtermAfterExactlyTheExpectedRequests()
{
    QVERIFY2(m_player.stop(), "the player ends on SIGTERM");

    // Sign-in first and once, without a token; then, once each, the configuration and the
    // active playlist's entries with the token, and the announcement, which needs none.
    const QList<LoggedRequest> requests = m_log->read();
    QVERIFY(!requests.isEmpty());
    QCOMPARE(requests.first().method, QStringLiteral("POST"));
    QCOMPARE(requests.first().target, QString::fromLatin1(ApiService::kBootstrapPath));
    QVERIFY(!requests.first().authorization);
    const QRegularExpression channels(QRegularExpression::anchoredPattern(kChannelsPattern));
    QStringList made;
    QMap<QString, int> calls;
    for (qsizetype index = 1; index < requests.size(); ++index) {
        const LoggedRequest &request = requests.at(index);
        const QString what = request.method + QLatin1Char(' ') + request.target;
        made.append(what);
        QCOMPARE(request.method, QStringLiteral("GET"));
        if (request.path() == kAnnouncementPath) {
            ++calls[kAnnouncementPath];
            QVERIFY2(!request.authorization, qPrintable(what));
            continue;
        }
        const bool isChannels = channels.match(request.path()).hasMatch();
        QVERIFY2(request.path() == kConfigPath || isChannels, qPrintable(QStringLiteral("unexpected request: ") + what));
        ++calls[isChannels ? kChannelsPattern : kConfigPath];
        QCOMPARE(request.authorization.value_or(QString()), kBearer);
    }
    qInfo().noquote() << "requests after sign-in:" << made.join(QStringLiteral(", "));
    QCOMPARE(calls.value(kConfigPath), 1);
    QCOMPARE(calls.value(kChannelsPattern), 1);
    QCOMPARE(calls.value(kAnnouncementPath), 1);
}

QTEST_MAIN(TestE2eDashboard)
#include "test_e2e_dashboard.moc"
