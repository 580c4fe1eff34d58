#include "accessibility_bus_stand_in.h"
#include "accessible_texts.h"
#include "child_program.h"
#include "demo_catalogue.h"
#include "platform/credential_store.h"
#include "platform/preference_store.h"
#include "service_request_log.h"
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
constexpr int kBrowserMs = 15'000;
constexpr int kStreamRequestMs = 15'000;
constexpr int kPictureMs = 20'000;
// The header's settings and exit buttons come first in the dashboard's tab chain.
// Between keys the pages get time to move the focus, as between presses of a remote.
constexpr int kKeyDelayMs = 250;

const QString kBearer = QStringLiteral("Bearer <redacted>");
const QString kConfigPath = QStringLiteral("/api/v1/web-player/config");
const QString kChannelsPattern = QStringLiteral(R"(/api/v1/web-player/playlist/\d+/channels)");
const QString kAnnouncementPath = QStringLiteral("/api/v1/announcement/active");
const QString kLiveGuidePattern =
    QStringLiteral(R"(/api/v1/web-player/playlist/\d+/live/[^/]+/epg)");
const QString kLiveStreamPattern = QStringLiteral(R"(/live/[^/]+/[^/]+/\d+\.(ts|mkv))");
const QString kApiPrefix = QStringLiteral("/api/");
// Names the browser shows on its live tab: a category and the channels of the first one.
const QString kLiveCategory = QStringLiteral("Music & Radio");
const QString kLiveChannel = QStringLiteral("World Report");
// The browser's header names the playlist; the player page does not.
const QString kDemoPlaylist = QStringLiteral("Tavrin Demo");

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
    void liveChannelPlaysFromTheKeyboard();
    void endsOnSigtermAfterExactlyTheExpectedRequests();

private:
    QString path(const QString &name) const { return m_root.filePath(name); }
    QProcessEnvironment childEnvironment() const;
    QString screenshotPath() const;
    static QString artifactPath(const QString &name);
    bool takeScreenshot();
    static bool grabScreen(const QString &path);
    static bool looksRendered(const QImage &image);
    static bool centreShowsPicture(const QImage &image);
    bool sendKeys(const QStringList &keys) const;
    bool shows(const QString &text) const;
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
    return artifactPath(QStringLiteral("e2e_dashboard.png"));
}

QString TestE2eDashboard::artifactPath(const QString &name)
{
    return QStringLiteral(TAVRIN_ARTIFACTS_DIR "/") + name;
}

QByteArray TestE2eDashboard::diagnostics()
{
    return ("player output:\n" + m_player.output() + "\ndev service output:\n" + m_service.output())
        .toLocal8Bit();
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
                    {QStringLiteral("--data-dir"), serviceData, QStringLiteral("--demo"),
                     QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"),
                     portFile},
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
    QVERIFY(
        QCoro::waitFor(credentials.remove(QString::fromLatin1(ApiService::kDevicePasswordKey))).ok);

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
    QTRY_VERIFY_WITH_TIMEOUT(
        m_log->contains(QStringLiteral("GET"), kChannelsPattern) || !m_player.running(), kSignInMs);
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
        QStringLiteral("%1 Series")
            .arg(DemoCatalogue::serverSideSeries + DemoCatalogue::episodeEntries),
    };
    const AccessibleTexts reader(QDBusConnection::sessionBus());
    QStringList shown;
    const auto showsCounts = [&] {
        shown = reader.of(m_player.processId());
        return std::all_of(expected.begin(), expected.end(),
                           [&](const QString &text) { return shown.contains(text); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(showsCounts() || !m_player.running(), kDashboardMs);
    QVERIFY2(showsCounts(), qPrintable(QStringLiteral("expected %1 among the shown texts: %2")
                                           .arg(expected.join(QStringLiteral(", ")),
                                                shown.join(QStringLiteral(" | ")))));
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

bool TestE2eDashboard::centreShowsPicture(const QImage &image)
{
    // Video has shades everywhere; a black or one-colour player page has next to none.
    constexpr double kMinVariance = 100.0;
    constexpr int kStep = 4;
    const QRect centre(image.width() / 4, image.height() / 4, image.width() / 2,
                       image.height() / 2);
    double sum = 0;
    double sumOfSquares = 0;
    int count = 0;
    for (int y = centre.top(); y <= centre.bottom(); y += kStep) {
        for (int x = centre.left(); x <= centre.right(); x += kStep) {
            const double grey = qGray(image.pixel(x, y));
            sum += grey;
            sumOfSquares += grey * grey;
            ++count;
        }
    }
    if (count == 0)
        return false;
    const double mean = sum / count;
    return sumOfSquares / count - mean * mean >= kMinVariance;
}

bool TestE2eDashboard::grabScreen(const QString &path)
{
    QFile::remove(path);
    const int exitCode = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("x11grab"),
         QStringLiteral("-draw_mouse"), QStringLiteral("0"), QStringLiteral("-i"),
         qEnvironmentVariable("DISPLAY"), QStringLiteral("-frames:v"), QStringLiteral("1"), path});
    return exitCode == 0;
}

bool TestE2eDashboard::takeScreenshot()
{
    return grabScreen(screenshotPath()) && looksRendered(QImage(screenshotPath()));
}

// Real key presses on the X display, into the player's window, the way a keyboard sends them.
bool TestE2eDashboard::sendKeys(const QStringList &keys) const
{
    const QStringList arguments =
        QStringList{QStringLiteral("search"),    QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"),     QString::number(m_player.processId()),
                    QStringLiteral(".*"),        QStringLiteral("windowfocus"),
                    QStringLiteral("key"),       QStringLiteral("--delay"),
                    QString::number(kKeyDelayMs)} +
        keys;
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool TestE2eDashboard::shows(const QString &text) const
{
    return AccessibleTexts(QDBusConnection::sessionBus()).of(m_player.processId()).contains(text);
}

void TestE2eDashboard::screenshotShowsTheWindow()
{
    QVERIFY2(m_player.running(), diagnostics().constData());
    QTRY_VERIFY_WITH_TIMEOUT(takeScreenshot(), kScreenshotMs);
    qInfo().noquote() << "screenshot:" << screenshotPath();
}

void TestE2eDashboard::liveChannelPlaysFromTheKeyboard()
{
    QVERIFY2(m_player.running(), diagnostics().constData());
    QVERIFY2(!m_log->contains(QStringLiteral("GET"), kLiveStreamPattern),
             "nothing plays before a channel is chosen");

    // The dashboard starts on its first tile, Live TV.
    QVERIFY(sendKeys({QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(shows(kLiveCategory), kBrowserMs);

    // The categories have the keyboard: the first row shows the channels beside it, the arrow
    // goes over to them, and the second of them plays.
    QVERIFY(sendKeys({QStringLiteral("Return"), QStringLiteral("Right")}));
    if (!QTest::qWaitFor([&] { return shows(kLiveChannel); }, kBrowserMs))
        grabScreen(artifactPath(QStringLiteral("e2e_browser_failed.png")));
    QVERIFY(shows(kLiveChannel));
    QVERIFY(grabScreen(artifactPath(QStringLiteral("e2e_browser_live.png"))));
    QVERIFY(sendKeys({QStringLiteral("Down"), QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(m_log->contains(QStringLiteral("GET"), kLiveStreamPattern),
                             kStreamRequestMs);

    const QString playing = artifactPath(QStringLiteral("e2e_playing_live.png"));
    // Each look is a fresh grab of the screen: the first grab with a picture settles it, rather
    // than a second grab taken after it (which a re-check of the condition would take).
    QVERIFY(QTest::qWaitFor(
        [&] { return grabScreen(playing) && centreShowsPicture(QImage(playing)); }, kPictureMs));
    qInfo().noquote() << "screenshots:" << artifactPath(QStringLiteral("e2e_browser_live.png"))
                      << playing;

    // Escape leaves the player for the browser's channel list.
    QVERIFY(sendKeys({QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(shows(kLiveChannel) && shows(kDemoPlaylist), kBrowserMs);
    QVERIFY2(m_player.running(), diagnostics().constData());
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
    const QRegularExpression liveGuide(QRegularExpression::anchoredPattern(kLiveGuidePattern));
    QStringList made;
    QMap<QString, int> calls;
    for (qsizetype index = 1; index < requests.size(); ++index) {
        const LoggedRequest &request = requests.at(index);
        const QString what = request.method + QLatin1Char(' ') + request.target;
        made.append(what);
        QCOMPARE(request.method, QStringLiteral("GET"));
        // Logos and the stream of the played channel come from the media side, guides of
        // the played channel from the service; neither is part of the start.
        if (!request.path().startsWith(kApiPrefix))
            continue;
        if (liveGuide.match(request.path()).hasMatch()) {
            QCOMPARE(request.authorization.value_or(QString()), kBearer);
            continue;
        }
        if (request.path() == kAnnouncementPath) {
            ++calls[kAnnouncementPath];
            QVERIFY2(!request.authorization, qPrintable(what));
            continue;
        }
        const bool isChannels = channels.match(request.path()).hasMatch();
        QVERIFY2(request.path() == kConfigPath || isChannels,
                 qPrintable(QStringLiteral("unexpected request: ") + what));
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
