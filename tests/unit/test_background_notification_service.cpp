#include "app/application_identity.h"
#include "core/localization/locale_repository.h"
#include "platform/platform_registry.h"
#include "services/announcement_impressions.h"
#include "services/api_service.h"
#include "services/background_notification_service.h"
#include "support/fake_service.h"
#include "support/notification_service_stand_in.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>
#include <memory>

namespace {

// Used both to install the reply and to find the requests made, so the two stay in step.
const QByteArray kAnnouncementPath = "/api/v1/announcement/active";
// The desktop entry the application notifies under; the stand-in sees it as the icon and hint.
const QString kDesktopEntry = QString::fromLatin1(ApplicationIdentity::kDesktopEntry);
// Runs of the background program, and also impressions taken by this process: 200 of each, so 400
// in total.
constexpr int kRunsEach = 200;
// Upper limit on background programs alive at the same moment in the concurrency test.
constexpr int kProgramsAtOnce = 4;

// The data goes in as raw JSON, not as a quoted string: "null" gives {"success":true,"data":null}.
// Callers have to pass a complete JSON value.
QByteArray announcementReply(const QByteArray &data)
{
    return "{\"success\":true,\"data\":" + data + "}";
}

QString unitState()
{
    // The exit code is ignored on purpose: is-enabled exits non-zero for a disabled unit but still
    // prints "disabled". If systemctl cannot start, the result is empty and matches none of the
    // expected states.
    QProcess systemctl;
    systemctl.start(QStringLiteral("systemctl"),
                    {QStringLiteral("--user"), QStringLiteral("is-enabled"),
                     QString::fromLatin1(BackgroundNotificationService::kTimerUnit)});
    systemctl.waitForFinished();
    return QString::fromLocal8Bit(systemctl.readAllStandardOutput()).trimmed();
}

} // namespace

// Qt Test calls init() before each data row, not just before each function, so rows may reuse an
// announcement id.
class TestBackgroundNotificationService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void checkAndNotify_data();
    void checkAndNotify();
    void notificationNumber_data();
    void notificationNumber();
    void bodyMarkup_data();
    void bodyMarkup();
    void impressionStaysCountedWithoutNotificationService();
    void switchDrivesTheTimer_data();
    void switchDrivesTheTimer();
    void switchStoredWithoutScheduler();
    void initialize_data();
    void initialize();
    void backgroundProgramAndDashboardCountTogether();

private:
    // Dereferences the registry's pointer, so it may be used only after initTestCase() has
    // registered the store and verified it.
    PreferenceStore &store() { return *PlatformRegistry::instance().preferences(); }
    void setAnnouncement(const QByteArray &data);
    QString requestedLanguage() const;

    // Declared first and so destroyed last: the data, configuration and unit files used by the
    // tests lie in it.
    QTemporaryDir m_home;
    // The profile and the fake service are pointers because they are created in initTestCase(),
    // after the environment is set, and not along with the test object.
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
    // Reachable on the bus only between registerOnSessionBus() and unregisterFromSessionBus(). A
    // test that takes it off has to put it back for the tests that follow.
    NotificationServiceStandIn m_notifications;
};

void TestBackgroundNotificationService::initTestCase()
{
    QVERIFY(m_home.isValid());
    // A skip in initTestCase() skips every test of the class, so no unit of a running user manager
    // is touched.
    if (BackgroundTaskScheduler::userManagerCanRun())
        QSKIP("A user systemd manager runs here; these tests change only unit state files");
    // The background program finds the store where the application keeps it, under the
    // data directory both processes are given.
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toLocal8Bit());
    // Enabling a user unit writes links below the configuration directory. Both variables have to
    // be set before the store is opened and before systemctl is first started, since child
    // processes inherit them.
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    ApplicationIdentity::apply();

    // systemctl --user looks for units in systemd/user below XDG_DATA_HOME, which was set to
    // "data" above. Without the copies there would be no timer to enable.
    const QDir unitDir(m_home.filePath(QStringLiteral("data/systemd/user")));
    QVERIFY(unitDir.mkpath(QStringLiteral(".")));
    for (const char *unit :
         {"tavrin-announcement-check.service", "tavrin-announcement-check.timer"})
        QVERIFY(QFile::copy(QStringLiteral(TAVRIN_USER_UNITDIR "/") + QLatin1String(unit),
                            unitDir.filePath(QLatin1String(unit))));

    m_profile = std::make_unique<TestProfile>();
    PlatformRegistry &registry = PlatformRegistry::instance();
    // defaultPath() is asked for only now, after the environment and the application identity are
    // in place.
    registry.registerPreferenceStore(PreferenceStore::open(PreferenceStore::defaultPath()));
    QVERIFY(registry.preferences());
    registry.registerNotifications(std::make_unique<DesktopNotifications>(
        QString::fromLatin1(ApplicationIdentity::kDisplayName), kDesktopEntry));
    registry.registerTaskScheduler(std::make_unique<BackgroundTaskScheduler>());
    m_service = std::make_unique<FakeService>();
    // The fake service has to exist first, because its base URL is what the profile is pointed at.
    m_profile->pointAt(m_service->baseUrl());
    QVERIFY(m_notifications.registerOnSessionBus());
}

void TestBackgroundNotificationService::init()
{
    // Many rows use the id 7, so a dismissal or count left by one row would change the result of
    // the next. The stored language and the switch go too, since some rows test their absence.
    for (const QString &key : store().keys()) {
        if (key.startsWith(QLatin1String("kestro_announcement_")) ||
            key == QLatin1String(LocaleRepository::kSelectedLocaleKey) ||
            key == QLatin1String(BackgroundNotificationService::kEnabledKey))
            store().remove(key);
    }
    // The tests count notifications from zero. The capabilities are reset because bodyMarkup()
    // changes them.
    m_notifications.clear();
    m_notifications.setCapabilities({QStringLiteral("body")});
}

void TestBackgroundNotificationService::cleanupTestCase()
{
    m_service.reset();
    m_profile.reset();
}

void TestBackgroundNotificationService::setAnnouncement(const QByteArray &data)
{
    m_service->on("GET", kAnnouncementPath, FakeService::json(200, announcementReply(data)));
}

QString TestBackgroundNotificationService::requestedLanguage() const
{
    // init() does not clear the fake service's requests, so the latest one is taken as this row's.
    // With no request the result is empty, which fails against the expected language.
    const QList<FakeService::Request> requests = m_service->requestsTo(kAnnouncementPath);
    if (requests.isEmpty())
        return {};
    return QUrlQuery(QUrl(QString::fromLatin1(requests.last().target)))
        .queryItemValue(QStringLiteral("lang"));
}

// The id column is the key under which impressions and dismissals are stored, so it has to be the
// text form of the id in the JSON: 7 becomes "7". The "no announcement" row uses it only to show
// that nothing was counted.
void TestBackgroundNotificationService::checkAndNotify_data()
{
    QTest::addColumn<QString>("storedLocale");
    QTest::addColumn<QByteArray>("announcement");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("dismissed");
    QTest::addColumn<int>("shownBefore");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("notified");
    QTest::addColumn<uint>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("impressionsAfter");

    // Has no max_impressions, so the rows using it depend on the default limit of 3.
    const QByteArray plain = R"({"id":7,"title":"New","content":"Channels added","type":"update"})";
    const QByteArray maxTwo =
        R"({"id":8,"title":"Sale","content":"Half price","max_impressions":2})";
    // clang-format off
    QTest::newRow("dismissed on the dashboard")
        << "en" << plain << "7" << true << 0 << "en" << false << 0u << "" << "" << 0;
    // Two impressions already use up the limit of 2: no notification, and the count stays at 2
    // instead of rising to 3.
    QTest::newRow("max 2, shown twice by the dashboard")
        << "en" << maxTwo << "8" << false << 2 << "en" << false << 0u << "" << "" << 2;
    // One of two is used, so this check shows the announcement and raises the count to 2.
    QTest::newRow("max 2, shown once")
        << "en" << maxTwo << "8" << false << 1 << "en" << true << 8u << "Sale" << "Half price" << 2;
    QTest::newRow("default max 3, shown three times")
        << "en" << plain << "7" << false << 3 << "en" << false << 0u << "" << "" << 3;
    QTest::newRow("default max 3, shown twice")
        << "en" << plain << "7" << false << 2 << "en" << true << 7u << "New" << "Channels added" << 3;
    QTest::newRow("stored German asks in German")
        << "de" << plain << "7" << false << 0 << "de" << true << 7u << "New" << "Channels added" << 1;
    // An empty storedLocale means that the key is never written, not that an empty text is stored.
    QTest::newRow("no stored language asks in Arabic")
        << "" << plain << "7" << false << 0 << "ar" << true << 7u << "New" << "Channels added" << 1;
    QTest::newRow("text id gets its hashed number")
        << "en" << QByteArray(R"({"id":"spring-sale","title":"Spring","content":"Offers"})")
        << "spring-sale" << false << 0 << "en" << true << 3794452011u << "Spring" << "Offers" << 1;
    // Missing texts do not suppress the announcement: it is shown with an empty title and body,
    // and counted.
    QTest::newRow("title and content missing")
        << "en" << QByteArray(R"({"id":9})") << "9" << false << 0 << "en" << true << 9u << "" << "" << 1;
    QTest::newRow("no announcement")
        << "en" << QByteArray("null") << "7" << false << 0 << "en" << false << 0u << "" << "" << 0;
    // A limit of 2.5 is not rounded; the announcement is neither shown nor counted.
    QTest::newRow("max_impressions not a whole number")
        << "en" << QByteArray(R"({"id":10,"title":"T","content":"C","max_impressions":2.5})")
        << "10" << false << 0 << "en" << false << 0u << "" << "" << 0;
    // clang-format on
}

void TestBackgroundNotificationService::checkAndNotify()
{
    QFETCH(QString, storedLocale);
    QFETCH(QByteArray, announcement);
    QFETCH(QString, id);
    QFETCH(bool, dismissed);
    QFETCH(int, shownBefore);

    if (!storedLocale.isEmpty())
        store().setText(QString::fromLatin1(LocaleRepository::kSelectedLocaleKey), storedLocale);
    if (dismissed)
        AnnouncementImpressions::dismiss(id);
    // Written straight to the store, so the row starts from an exact count without taking
    // impressions one at a time.
    if (shownBefore > 0)
        store().setInt(AnnouncementImpressions::impressionsKey(id), shownBefore);
    setAnnouncement(announcement);

    // waitFor() runs an event loop until the coroutine ends, so events for objects on this thread
    // are still handled meanwhile.
    QCoro::waitFor(BackgroundNotificationService::checkAndNotify());

    // Checked for the rows without a notification as well: a dismissed or used-up announcement is
    // still asked for, in the right language.
    QTEST(requestedLanguage(), "language");
    QFETCH(bool, notified);
    // Has to come before constFirst() below, which needs a non-empty list; a failed comparison
    // leaves the function.
    QCOMPARE(m_notifications.notifications().size(), notified ? 1 : 0);
    // In these rows the count rises by one exactly when a notification is shown, and otherwise
    // stays at shownBefore.
    QTEST(int(AnnouncementImpressions::impressions(id)), "impressionsAfter");
    if (!notified)
        return;
    const RecordedNotification &shown = m_notifications.notifications().constFirst();
    QTEST(shown.summary, "title");
    QTEST(shown.body, "text");
    // Read as unsigned because a hashed number can exceed the signed range: 3794452011 is above
    // 2147483647.
    QTEST(shown.hints.value(QLatin1String(DesktopNotifications::kNumberHint)).toUInt(), "number");
    QCOMPARE(shown.applicationName, QString::fromLatin1(ApplicationIdentity::kDisplayName));
    QCOMPARE(shown.hints.value(QStringLiteral("desktop-entry")).toString(), kDesktopEntry);
    // The service hands out its own identifiers; ours never replaces another's notification.
    QCOMPARE(shown.replacesId, 0u);
}

void TestBackgroundNotificationService::notificationNumber_data()
{
    QTest::addColumn<QJsonValue>("id");
    QTest::addColumn<uint>("number");

    QTest::newRow("whole number") << QJsonValue(42) << 42u;
    QTest::newRow("zero") << QJsonValue(0) << 0u;
    // 4294967295 is the largest 32-bit unsigned value and is used as it is. The next row is one
    // higher, no longer fits and is hashed instead of wrapping to 0.
    QTest::newRow("largest that fits") << QJsonValue(4294967295.0) << 4294967295u;
    QTest::newRow("too large, hashed") << QJsonValue(4294967296.0) << 1813816320u;
    // Negative and fractional ids have no unsigned equivalent. They are hashed, not cut down to 3
    // or 2, which could collide with real ids.
    QTest::newRow("negative, hashed") << QJsonValue(-3) << 1633410327u;
    QTest::newRow("fraction, hashed") << QJsonValue(2.5) << 3094571929u;
    // The same number as in the "text id" row of checkAndNotify_data(), which sees it arrive as
    // the notification's hint.
    QTest::newRow("text") << QJsonValue("spring-sale") << 3794452011u;
}

// The numbers are fixed: a seeded hash would give the same text another number in the next
// run of the background program.
void TestBackgroundNotificationService::notificationNumber()
{
    QFETCH(QJsonValue, id);
    QTEST(BackgroundNotificationService::notificationNumber(id), "number");
}

void TestBackgroundNotificationService::bodyMarkup_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");

    // Holds a tag, quotes and an ampersand, so each kind of character that needs escaping occurs.
    const QString text = QStringLiteral("<a href=\"https://x.example\">Win</a> & more");
    QTest::newRow("plain-text service") << QStringList{"body"} << text;
    // A service that renders markup has to get the text escaped, so the reader sees the literal
    // tag and no link. Escaping for a plain-text service would show the entities themselves.
    QTest::newRow("markup service")
        << QStringList{"body", "body-markup"}
        << QStringLiteral("&lt;a href=&quot;https://x.example&quot;&gt;Win&lt;/a&gt; &amp; more");
}

void TestBackgroundNotificationService::bodyMarkup()
{
    QFETCH(QStringList, capabilities);
    // Replaces the set from init(). The registered DesktopNotifications object lives through all
    // rows, so capabilities remembered from an earlier check would make the markup row fail.
    m_notifications.setCapabilities(capabilities);
    setAnnouncement(
        R"({"id":11,"title":"T","content":"<a href=\"https://x.example\">Win</a> & more"})");

    QCoro::waitFor(BackgroundNotificationService::checkAndNotify());

    QCOMPARE(m_notifications.notifications().size(), 1);
    QTEST(m_notifications.notifications().constFirst().body, "body");
}

void TestBackgroundNotificationService::impressionStaysCountedWithoutNotificationService()
{
    setAnnouncement(R"({"id":12,"title":"T","content":"C"})");
    QVERIFY(m_notifications.unregisterFromSessionBus());

    QCoro::waitFor(BackgroundNotificationService::checkAndNotify());

    // Put back before the comparisons: a failed comparison returns at once and would leave later
    // tests without a notification service.
    QVERIFY(m_notifications.registerOnSessionBus());
    // The impression is not taken back when delivery fails, so the count is 1 although nothing was
    // shown.
    QCOMPARE(AnnouncementImpressions::impressions(QStringLiteral("12")), 1);
    QVERIFY(m_notifications.notifications().isEmpty());
}

// The last switch decides the state. The lists must not be empty, because the test calls last() on
// them.
void TestBackgroundNotificationService::switchDrivesTheTimer_data()
{
    QTest::addColumn<QList<bool>>("switches");
    QTest::addColumn<QString>("unitState");

    QTest::newRow("on") << QList<bool>{true} << "enabled";
    QTest::newRow("on, then off") << QList<bool>{true, false} << "disabled";
    QTest::newRow("off, then on") << QList<bool>{false, true} << "enabled";
    // Enabling a timer that is already enabled must neither fail nor need a second switch-off.
    QTest::newRow("on twice, then off") << QList<bool>{true, true, false} << "disabled";
}

// Read back from the unit state files through systemctl: no user systemd can run here.
void TestBackgroundNotificationService::switchDrivesTheTimer()
{
    QFETCH(QList<bool>, switches);
    // Each change is awaited before the next begins, so the changes reach systemctl in the order
    // of the row.
    for (bool value : switches)
        QCoro::waitFor(BackgroundNotificationService::setEnabled(value));

    QCOMPARE(BackgroundNotificationService::isEnabled(), switches.last());
    // Reads the stored value itself: isEnabled() alone could not show that the choice was saved.
    QCOMPARE(store().getBool(QString::fromLatin1(BackgroundNotificationService::kEnabledKey)),
             std::optional<bool>(switches.last()));
    QTEST(unitState(), "unitState");
}

void TestBackgroundNotificationService::switchStoredWithoutScheduler()
{
    const QByteArray path = qgetenv("PATH");
    // The directory does not exist, so programs looked up through PATH, systemctl among them, are
    // not found.
    qputenv("PATH", m_home.filePath(QStringLiteral("no-programs")).toLocal8Bit());
    // Has to precede the call. It also demands the message: the test fails if the scheduler error
    // is not logged.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Register background task error: "));
    QCoro::waitFor(BackgroundNotificationService::setEnabled(true));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Cancel background task error: "));
    QCoro::waitFor(BackgroundNotificationService::setEnabled(false));
    // Restored before the comparison, since a failure there returns and later tests need
    // systemctl.
    qputenv("PATH", path);

    // The user's choice is stored even though the scheduler refused both changes.
    QCOMPARE(store().getBool(QString::fromLatin1(BackgroundNotificationService::kEnabledKey)),
             std::optional<bool>(false));
}

void TestBackgroundNotificationService::initialize_data()
{
    QTest::addColumn<bool>("serviceAnswers");
    QTest::addColumn<std::optional<bool>>("storedSwitch");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("unitState");

    QTest::newRow("switch absent means on") << true << std::optional<bool>() << false << "enabled";
    QTest::newRow("switch on") << true << std::optional<bool>(true) << false << "enabled";
    QTest::newRow("switch off") << true << std::optional<bool>(false) << false << "disabled";
    // The switch is on, but without a service to show notifications the timer stays off and a
    // problem is reported.
    QTest::newRow("no notification service")
        << false << std::optional<bool>(true) << true << "disabled";
}

void TestBackgroundNotificationService::initialize()
{
    QFETCH(bool, serviceAnswers);
    QFETCH(std::optional<bool>, storedSwitch);
    // The unit state outlives init(), so each row begins with the timer off. This also stores the
    // switch, so it has to come before the row's own value is written. Writing that value directly
    // leaves the timer alone; only initialize() can then enable it.
    QCoro::waitFor(BackgroundNotificationService::setEnabled(false));
    if (storedSwitch)
        store().setBool(QString::fromLatin1(BackgroundNotificationService::kEnabledKey),
                        *storedSwitch);
    else
        store().remove(QString::fromLatin1(BackgroundNotificationService::kEnabledKey));
    if (!serviceAnswers)
        QVERIFY(m_notifications.unregisterFromSessionBus());

    // An empty text means success.
    const QString problem = QCoro::waitFor(BackgroundNotificationService::initialize());

    if (!serviceAnswers)
        QVERIFY(m_notifications.registerOnSessionBus());
    QTEST(!problem.isEmpty(), "fails");
    QTEST(unitState(), "unitState");
}

// The dashboard (this process) and the background program (the real one, several at once)
// count impressions of one announcement on the same store file: none may be lost.
void TestBackgroundNotificationService::backgroundProgramAndDashboardCountTogether()
{
    // The limit is 3 * 200 = 600 while only 400 impressions are taken, so no run is turned away by
    // the limit and any shortfall is a lost count.
    const QByteArray announcement =
        R"({"id":"together","title":"T","content":"C","max_impressions":)" +
        QByteArray::number(3 * kRunsEach) + "}";
    setAnnouncement(announcement);
    // takeImpression() gets the announcement object itself, without the success and data wrapper
    // that the programs receive over HTTP.
    const AnnouncementRecord record = QJsonDocument::fromJson(announcement).object();

    // Includes the XDG directories set in initTestCase(), which lead the programs to this
    // process's store.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> running;
    int started = 0;
    int finished = 0;
    int dashboardCounted = 0;
    while (finished < kRunsEach) {
        // Refills the pool after each pass, so up to four programs compete for the store until all
        // 200 have been started.
        while (started < kRunsEach && int(running.size()) < kProgramsAtOnce) {
            auto program = std::make_unique<QProcess>();
            program->setProcessEnvironment(environment);
            program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program->start(QStringLiteral(TAVRIN_ANNOUNCEMENT_CHECK));
            QVERIFY2(program->waitForStarted(), qPrintable(program->errorString()));
            running.push_back(std::move(program));
            ++started;
        }
        // One impression per pass, not all at once, so this process's writes fall between those of
        // the running programs.
        if (dashboardCounted < kRunsEach) {
            QVERIFY(AnnouncementImpressions::takeImpression(record));
            ++dashboardCounted;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The iterator advances only past running programs; erase() already returns the next
        // position.
        for (auto it = running.begin(); it != running.end();) {
            if ((*it)->state() != QProcess::NotRunning) {
                ++it;
                continue;
            }
            // A program that crashed is also NotRunning, so the exit status is checked before the
            // exit code.
            QCOMPARE((*it)->exitStatus(), QProcess::NormalExit);
            QCOMPARE((*it)->exitCode(), 0);
            it = running.erase(it);
            ++finished;
        }
    }
    // Several programs can end in one pass, so the loop above may finish in fewer than 200 passes.
    // The rest is counted here.
    while (dashboardCounted < kRunsEach) {
        QVERIFY(AnnouncementImpressions::takeImpression(record));
        ++dashboardCounted;
    }

    QCOMPARE(AnnouncementImpressions::impressions(QStringLiteral("together")), 2 * kRunsEach);
    // Only the programs notify; the 200 impressions taken by this process show nothing on the bus.
    QCOMPARE(m_notifications.notifications().size(), kRunsEach);
}

QTEST_GUILESS_MAIN(TestBackgroundNotificationService)
#include "test_background_notification_service.moc"
