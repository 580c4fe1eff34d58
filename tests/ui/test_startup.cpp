/*
 * Drives start-up against a temporary profile and a fake service, then inspects the window it
 * leaves behind. A test first writes the preferences, the token and the service's replies, because
 * start() runs the whole sequence and reads them on the way. What start() built is then looked up
 * in the window's visual tree by object name or QML type, mostly by polling, since pages can
 * appear after the sequence has ended. The engine, the locale controller and the entry screen are
 * shared state that cleanup() resets between tests. The size table at the end needs no window and
 * checks the calculation alone.
 */
#include "app/startup.h"
#include "app/tavrin_app.h"
#include "app/window_fit.h"
#include "core/localization/locale_controller.h"
#include "platform/platform_registry.h"
#include "services/api_service.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/test_profile.h"
#include "support/visual_tree.h"

#include <QCoroTask>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

// The real start-up sequence and window, as the runner drives them. The process runs with a
// French system language (see the test's environment).
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noTokenAndNoServiceShowsConnectionErrorInArabic();
    void storedGermanWinsOverSystemLanguage();
    void storedTokenOpensDashboardWithoutRequest();
    void pagesAreCompiledOnceTheDashboardIsDrawn();
    void emptyTokenSignsIn();
    void languageChangeFlipsOpenScreens();
    void firstWindowFitsTheScreen();
    void initialSizePerScreen_data();
    void initialSizePerScreen();
    void retryTakesTheKeyboard_data();
    void retryTakesTheKeyboard();

private:
    // Returns null when start-up reports failure, so callers check the result before using the
    // window.
    QQuickWindow *start();
    QString firstPageType() const;
    QQuickItem *findItem(const QString &objectName) const;

    // Declared in the order init() fills them, so the engine, which uses the other two, would also
    // be destroyed first.
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

void TestStartup::initTestCase()
{
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded, hence
    // here and not in start().
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The language tests prove something only if the system language differs from Arabic, German
    // and English.
    QVERIFY(QLocale::system().uiLanguages().first().startsWith("fr"));
}

// Tests here leave tokens in the credential store, and a leftover one would open the dashboard
// where a sign-in is expected, so it is removed each time. The warning rule lasts for one test
// function only, which is why it is set here and not in initTestCase().
void TestStartup::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    QCoro::waitFor(PlatformRegistry::instance().credentials()->remove(ApiService::kTokenKey));
    // A first screen built while the window is still being created lays its dialogs out
    // against a parent without a size, and their heights loop.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop detected")));
}

// The engine goes first, while the locale controller and the service its QML objects may use still
// exist. The global pointer is cleared after the delete so that the next start-up does not find a
// dangling one. Tests that never call start() pass through too, as resetting or deleting null does
// nothing.
void TestStartup::cleanup()
{
    m_engine.reset();
    delete LocaleController::global();
    LocaleController::setGlobal(nullptr);
    TavrinApp::instance()->setEntryScreen(TavrinApp::EntryScreen::None);
    m_service.reset();
    m_profile.reset();
}

QQuickWindow *TestStartup::start()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // waitFor() runs a nested event loop until the coroutine ends, so the window is ready to
    // inspect on return.
    if (QCoro::waitFor(Startup::run(m_engine.get())) != 0)
        return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
}

namespace {

// QML types carry a generated suffix in their class name, such as DashboardScreen_QMLTYPE_12.
// Keeping the part before the first underscore gives DashboardScreen, which stays the same between
// runs.
QString typeOf(const QQuickItem *item)
{
    return QString::fromLatin1(item->metaObject()->className()).section('_', 0, 0);
}

} // namespace

// Gives null while no such item exists, so callers wait for the page, or for the item itself,
// before they read its properties.
QQuickItem *TestStartup::findItem(const QString &objectName) const
{
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    return VisualTree::findNamed(window->contentItem(), objectName);
}

// Returns an empty string while neither page is in the tree, which lets QTRY_COMPARE poll it from
// the moment start() returns.
QString TestStartup::firstPageType() const
{
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QQuickItem *page = VisualTree::find(window->contentItem(), [](QQuickItem *item) {
        return typeOf(item) == QLatin1String("DashboardScreen") ||
               typeOf(item) == QLatin1String("ConnectionErrorScreen");
    });
    return page ? typeOf(page) : QString();
}

void TestStartup::noTokenAndNoServiceShowsConnectionErrorInArabic()
{
    // The address is taken before the service is destroyed; afterwards nothing answers there and
    // sign-in has to fail.
    const QUrl closed = m_service->baseUrl();
    m_service.reset();
    m_profile->pointAt(closed);
    QQuickWindow *window = start();
    QVERIFY(window);
    // The entry screen is already decided when start() returns and is compared at once, while the
    // page may still be under construction and is polled.
    QCOMPARE(TavrinApp::instance()->entryScreen(), TavrinApp::EntryScreen::ConnectionError);
    QTRY_COMPARE(firstPageType(), QString("ConnectionErrorScreen"));
    // No locale was stored by the test, so Arabic is used although the system language is French.
    QCOMPARE(findItem("errorTitle")->property("text").toString(), QStringLiteral("تعذر الاتصال"));
    QVERIFY(LocaleController::global()->rightToLeft());
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
}

// Return and the keypad's Enter are separate key codes in Qt, so each needs its own row.
void TestStartup::retryTakesTheKeyboard_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
    QTest::newRow("Space") << Qt::Key_Space;
}

// In the real window, not only in a bare view: the Retry button has the keyboard as soon as
// the screen shows, so a remote or keyboard user can retry without a pointer.
void TestStartup::retryTakesTheKeyboard()
{
    QFETCH(Qt::Key, key);
    // The service stays up and refuses, instead of being closed, so that each attempt can be
    // counted.
    m_service->on("POST", "/api/v1/device/bootstrap",
                  FakeService::json(200, R"({"success":false})"));
    QQuickWindow *window = start();
    QVERIFY(window);
    QTRY_COMPARE(firstPageType(), QString("ConnectionErrorScreen"));
    // An item has active focus only in an active window, so activation must come before the focus
    // check.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_VERIFY(findItem("retryButton")->hasActiveFocus());
    // Start-up made the first request; the key press must bring the count to two.
    QCOMPARE(m_service->requestsTo("/api/v1/device/bootstrap").size(), 1);
    QTest::keyClick(window, key);
    QTRY_COMPARE(m_service->requestsTo("/api/v1/device/bootstrap").size(), 2);
    QVERIFY(!findItem("keychainProblem")->isVisible());
}

void TestStartup::storedGermanWinsOverSystemLanguage()
{
    PlatformRegistry::instance().preferences()->setText("selected_locale", "de");
    m_service->on("POST", "/api/v1/device/bootstrap",
                  FakeService::json(200, Fixtures::read("refused")));
    QVERIFY(start());
    QTRY_COMPARE(firstPageType(), QString("ConnectionErrorScreen"));
    QCOMPARE(findItem("errorTitle")->property("text").toString(),
             QString("Verbindung fehlgeschlagen"));
    QVERIFY(!LocaleController::global()->rightToLeft());
}

void TestStartup::storedTokenOpensDashboardWithoutRequest()
{
    // With a token stored, start-up must go straight to the dashboard and send no sign-in request.
    QCoro::waitFor(
        PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, "stored-token"));
    QVERIFY(start());
    QCOMPARE(TavrinApp::instance()->entryScreen(), TavrinApp::EntryScreen::Dashboard);
    QTRY_COMPARE(firstPageType(), QString("DashboardScreen"));
    QVERIFY(m_service->requestsTo("/api/v1/device/bootstrap").isEmpty());
}

void TestStartup::pagesAreCompiledOnceTheDashboardIsDrawn()
{
    QCoro::waitFor(
        PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, "stored-token"));
    QVERIFY(start());
    QTRY_VERIFY(findItem(QStringLiteral("dashboardScreen")));
    QTRY_VERIFY(TavrinApp::instance()->firstScreenShown());
    QQuickItem *dashboard = findItem(QStringLiteral("dashboardScreen"));
    // The keys name the pages to check. An empty map would let the loop below pass without testing
    // anything.
    const QStringList pages = dashboard->property("pageFiles").toMap().keys();
    QVERIFY(!pages.isEmpty());
    // Each page the dashboard opens is compiled ahead, without being opened.
    for (const QString &screen : pages) {
        // The property is read again on each poll because toMap() returns a copy. A page with no
        // component yet yields a null pointer, which counts as not ready, and the page's name is
        // shown on failure.
        QTRY_VERIFY2(
            [&] {
                const QVariant compiled =
                    dashboard->property("pageComponents").toMap().value(screen);
                auto *component = compiled.value<QQmlComponent *>();
                return component && component->isReady();
            }(),
            qPrintable(screen));
    }
}

// An entry exists in the store, yet it does not count as a token: start-up still sends one sign-in
// request and reaches the dashboard through its reply.
void TestStartup::emptyTokenSignsIn()
{
    QCoro::waitFor(PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, ""));
    m_service->on("POST", "/api/v1/device/bootstrap",
                  FakeService::json(200, Fixtures::read("signed_in")));
    QVERIFY(start());
    QCOMPARE(m_service->requestsTo("/api/v1/device/bootstrap").size(), 1);
    QCOMPARE(TavrinApp::instance()->entryScreen(), TavrinApp::EntryScreen::Dashboard);
}

void TestStartup::languageChangeFlipsOpenScreens()
{
    PlatformRegistry::instance().preferences()->setText("selected_locale", "en");
    // No sign-in reply is registered, so start-up ends on the error screen, whose title shows the
    // current language.
    QVERIFY(start());
    QTRY_VERIFY(findItem("errorTitle"));
    QCOMPARE(findItem("errorTitle")->property("text").toString(), QString("Couldn't connect"));

    // The open title must change in place, without a new start-up. Going back to English then
    // shows that the layout direction is restored as well.
    LocaleController::global()->setLocale("ar");
    QTRY_COMPARE(findItem("errorTitle")->property("text").toString(),
                 QStringLiteral("تعذر الاتصال"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    LocaleController::global()->setLocale("en");
    QTRY_COMPARE(findItem("errorTitle")->property("text").toString(), QString("Couldn't connect"));
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

// The device strip at the bottom of the dashboard and the picker's rows must not sit below
// the screen's edge: the window as created fits the available area of its screen.
void TestStartup::firstWindowFitsTheScreen()
{
    QCoro::waitFor(
        PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, "stored-token"));
    PlatformRegistry::instance().preferences()->setText("kestro_device_id", "DEV-9");
    m_service->on("GET", "/api/v1/web-player/config",
                  FakeService::json(200, R"({"success":true,"playlists":[]})"));
    QQuickWindow *window = start();
    QVERIFY(window);
    QTRY_COMPARE(firstPageType(), QString("DashboardScreen"));
    const QRect available = window->screen()->availableGeometry();
    // The frame includes the title bar and borders, so a window whose content alone fits would
    // still fail here.
    QVERIFY2(available.contains(window->frameGeometry()),
             qPrintable(QDebug::toString(window->frameGeometry()) + " outside " +
                        QDebug::toString(available)));
    QTRY_COMPARE(findItem("deviceIdLabel")->property("text").toString(), QString("DEV-9"));
    QQuickItem *strip = findItem("deviceIdLabel");
    // Maps the label's bottom edge into window coordinates, where the window's height is the lower
    // limit.
    QVERIFY(strip->mapToScene(QPointF(0, strip->height())).y() <= window->height());
}

// The expected size is the smaller of 1280 x 760 and the available area less 16 in width and 48 in
// height. For 1366 x 736 that is min(1280, 1350) by min(760, 688), so 1280 x 688; the area's
// offset of 32 plays no part. At 640 x 480 the result is 624 x 432, with no lower bound applied,
// and an empty rectangle keeps the designed size.
void TestStartup::initialSizePerScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("full HD keeps the designed size") << QRect(0, 0, 1920, 1040) << QSize(1280, 760);
    QTest::newRow("720 pixels high") << QRect(0, 0, 1280, 720) << QSize(1264, 672);
    QTest::newRow("1366 x 768 under a panel") << QRect(0, 32, 1366, 736) << QSize(1280, 688);
    QTest::newRow("smaller than the minimum") << QRect(0, 0, 640, 480) << QSize(624, 432);
    QTest::newRow("no screen geometry") << QRect() << QSize(1280, 760);
}

void TestStartup::initialSizePerScreen()
{
    QFETCH(QRect, available);
    QFETCH(QSize, expected);
    QCOMPARE(WindowFit::initialSize({1280, 760}, available), expected);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
