/*
 * Drives the connection error page in a real window. The retry tests script the bootstrap reply of
 * a fake HTTP service, load the application root with this page as its entry and press retry by
 * mouse or key. Results are read from the page's state object, from named items and from the
 * requests the service recorded. The profile is pointed at the service before a window loads, and
 * each window is local to its test, so it is gone before cleanup() drops the service and the
 * profile.
 */
#include "app/tavrin_app.h"
#include "core/localization/locale_controller.h"
#include "platform/platform_registry.h"
#include "screens/connection_error_screen_state.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/qml_test_window.h"
#include "support/test_profile.h"

#include <QQuickItem>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QByteArray kBootstrap = "/api/v1/device/bootstrap";

void click(QmlTestWindow &window, QQuickItem *item)
{
    // Mouse events take window coordinates, so the item's centre is mapped to the scene first; for
    // an item of 200 by 40 the local point is (100, 20).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window.view(), Qt::LeftButton, {}, centre.toPoint());
}

} // namespace

// The connection error screen on the real navigator, signing in against a fake service.
class TestConnectionErrorScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void retryIsBusyAndIgnoresSecondPress();
    void successReplacesScreenWithDashboard();
    void failureRestoresButton();
    void enterKeyRetries();
    void screenshots_data();
    void screenshots();

private:
    void open(QmlTestWindow &window);
    QQuickItem *currentPage(QmlTestWindow &window) const;
    ConnectionErrorScreenState *screenState(QmlTestWindow &window) const;

    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
};

void TestConnectionErrorScreen::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
}

void TestConnectionErrorScreen::cleanup()
{
    m_service.reset();
    m_profile.reset();
}

void TestConnectionErrorScreen::open(QmlTestWindow &window)
{
    QVERIFY(
        window.load("AppRoot", {{"entryScreen", int(TavrinApp::EntryScreen::ConnectionError)}}));
}

QQuickItem *TestConnectionErrorScreen::currentPage(QmlTestWindow &window) const
{
    auto *navigator = window.root()->property("navigator").value<QQuickItem *>();
    return navigator->property("currentItem").value<QQuickItem *>();
}

ConnectionErrorScreenState *TestConnectionErrorScreen::screenState(QmlTestWindow &window) const
{
    return window.root()->findChild<ConnectionErrorScreenState *>();
}

void TestConnectionErrorScreen::retryIsBusyAndIgnoresSecondPress()
{
    FakeService::Reply slow = FakeService::json(200, Fixtures::read("refused"));
    // The delay keeps the first request unanswered while the second click arrives; with an
    // immediate reply the busy state could end in between.
    slow.delay = 400ms;
    m_service->on("POST", kBootstrap, slow);
    QmlTestWindow window;
    open(window);
    auto *button = window.find("retryButton");
    QVERIFY(button);

    click(window, button);
    // Checked without retrying: busy must be set by the time the click returns, in the state and
    // on the button alike.
    QVERIFY(screenState(window)->busy());
    QCOMPARE(button->property("busy"), QVariant(true));
    click(window, button);
    QTRY_VERIFY(!screenState(window)->busy());
    QCOMPARE(m_service->requestsTo(kBootstrap).size(), 1);
}

void TestConnectionErrorScreen::successReplacesScreenWithDashboard()
{
    m_service->on("POST", kBootstrap, FakeService::json(200, Fixtures::read("signed_in")));
    QmlTestWindow window;
    open(window);
    click(window, window.find("retryButton"));

    // The class name of a QML type carries a generated suffix, such as DashboardScreen_QMLTYPE_12,
    // hence the prefix test.
    QTRY_VERIFY(currentPage(window) &&
                QString::fromLatin1(currentPage(window)->metaObject()->className())
                    .startsWith("DashboardScreen"));
    auto *navigator = window.root()->property("navigator").value<QQuickItem *>();
    // Depth 1 means the dashboard took the error page's place; had it been pushed on top, the
    // depth would be 2.
    QCOMPARE(navigator->property("depth").toInt(), 1);
    QTRY_VERIFY(!window.find("connectionErrorScreen"));
}

void TestConnectionErrorScreen::failureRestoresButton()
{
    m_service->on("POST", kBootstrap,
                  FakeService::json(500, R"({"success":false,"message":"down"})"));
    QmlTestWindow window;
    open(window);
    const QString title = window.find("errorTitle")->property("text").toString();
    click(window, window.find("retryButton"));
    QTRY_VERIFY(!screenState(window)->busy());
    // The error reply ends the attempt after one call: no repeat on its own, the page still in
    // place and its title unchanged.
    QCOMPARE(m_service->requestsTo(kBootstrap).size(), 1);
    QVERIFY(window.find("connectionErrorScreen"));
    QCOMPARE(window.find("errorTitle")->property("text").toString(), title);
    QCOMPARE(window.find("retryButton")->property("busy"), QVariant(false));
}

void TestConnectionErrorScreen::enterKeyRetries()
{
    m_service->on("POST", kBootstrap, FakeService::json(200, Fixtures::read("refused")));
    QmlTestWindow window;
    open(window);
    // The test never sets the focus itself: the button must get it unaided, and Return reaches
    // only the focused item.
    QTRY_VERIFY(window.find("retryButton")->hasActiveFocus());
    QTest::keyClick(&window.view(), Qt::Key_Return);
    QTRY_COMPARE(m_service->requestsTo(kBootstrap).size(), 1);
}

void TestConnectionErrorScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("en") << "en"
                        << "Couldn't connect" << false;
    QTest::newRow("de") << "de"
                        << "Verbindung fehlgeschlagen" << false;
    QTest::newRow("ar") << "ar" << QStringLiteral("تعذر الاتصال") << true;
}

void TestConnectionErrorScreen::screenshots()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(bool, mirrored);
    QmlTestWindow window;
    // Set before the root is loaded, so the page is built in this language from the start.
    window.locale()->setLocale(language);
    open(window);
    QCOMPARE(window.find("errorTitle")->property("text").toString(), title);
    QCOMPARE(window.locale()->rightToLeft(), mirrored);
    QCOMPARE(window.root()->property("mirrored").toBool(), mirrored);
    window.saveScreenshot("connection_error_" + language);
}

QTEST_MAIN(TestConnectionErrorScreen)
#include "test_connection_error_screen.moc"
