#include "app/startup.h"
#include "app/tavrin_app.h"
#include "support/fake_service.h"
#include "support/test_profile.h"
#include "support/visual_tree.h"

#include <QCoroTask>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>
#include <atomic>

namespace {

// The plug-ins of Qt Quick Controls' modules, mapped once a QML file imports them.
bool controlsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return true;
    const QByteArray mapped = maps.readAll();
    return mapped.contains("libqtquicktemplates2plugin") ||
           mapped.contains("libqtquickcontrols2materialstyleplugin");
}

} // namespace

// The real start-up with a stored token. Each function runs in a process of its own (see the
// test's entries): nothing else may have loaded Qt Quick Controls or drawn a first screen before.
class TestFirstScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dashboardIsDrawnWithItsContentBeforeTheControlsLoad();
    void slowServiceStillShowsTheWindow();

private:
    QQuickWindow *start();
    QQuickItem *dashboard() const;

    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Whether the plug-ins were mapped as the first frame that shows the first screen was handed
    // over; read on the render thread where there is one.
    std::atomic_int m_loadedAtFirstFrame = -1;
    // Whether the dashboard was still loading (or not there) when the window was shown.
    std::optional<bool> m_loadingWhenShown;
};

void TestFirstScreen::init()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    m_profile->storeToken();
}

void TestFirstScreen::cleanup()
{
    m_engine.reset();
    m_service.reset();
    m_profile.reset();
}

QQuickWindow *TestFirstScreen::start()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    connect(m_engine.get(), &QQmlApplicationEngine::objectCreated, this, [this](QObject *created) {
        auto *window = qobject_cast<QQuickWindow *>(created);
        QVERIFY(window);
        QVERIFY(!window->isVisible());
        connect(window, &QWindow::visibleChanged, this, [this, window] {
            if (!window->isVisible() || m_loadingWhenShown)
                return;
            QQuickItem *page =
                VisualTree::findNamed(window->contentItem(), QStringLiteral("dashboardScreen"));
            m_loadingWhenShown =
                !page ||
                page->property("screenState").value<QObject *>()->property("loading").toBool();
        });
        connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                if (TavrinApp::instance()->entryScreen() != TavrinApp::EntryScreen::None &&
                    m_loadedAtFirstFrame < 0)
                    m_loadedAtFirstFrame = controlsLoaded() ? 1 : 0;
            },
            Qt::DirectConnection);
    });
    if (QCoro::waitFor(Startup::run(m_engine.get())) != 0)
        return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
}

QQuickItem *TestFirstScreen::dashboard() const
{
    auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    return VisualTree::findNamed(window->contentItem(), QStringLiteral("dashboardScreen"));
}

void TestFirstScreen::dashboardIsDrawnWithItsContentBeforeTheControlsLoad()
{
    m_service->on("GET", "/api/v1/web-player/config",
                  FakeService::json(200, R"({"success":true,"playlists":[]})"));
    QQuickWindow *window = start();
    QVERIFY(window);
    QTRY_VERIFY(TavrinApp::instance()->firstScreenShown());
    // The window showed once the dashboard had its first load, never with its spinner.
    QCOMPARE(m_loadingWhenShown, std::optional(false));
    QCOMPARE(m_loadedAtFirstFrame.load(), 0);

    // Then the navigator is made, with the dashboard at its base.
    QQuickItem *page = dashboard();
    QTRY_VERIFY(page->parentItem() &&
                QByteArray(page->parentItem()->metaObject()->className()).startsWith("Navigator"));
    QCOMPARE(page->parentItem()->property("currentItem").value<QQuickItem *>(), page);
    QVERIFY(controlsLoaded());
}

// A service that does not answer leaves the dashboard loading: the window shows all the same,
// with its spinner, instead of staying hidden.
void TestFirstScreen::slowServiceStillShowsTheWindow()
{
    FakeService::Reply silent;
    silent.hang = true;
    m_service->on("GET", "/api/v1/web-player/config", silent);
    QQuickWindow *window = start();
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 5000);
    QVERIFY(dashboard()->property("screenState").value<QObject *>()->property("loading").toBool());
    QVERIFY(!TavrinApp::instance()->firstScreenShown());
    QVERIFY(VisualTree::findNamed(window->contentItem(), QStringLiteral("loadingIndicator"))
                ->isVisible());
}

QTEST_MAIN(TestFirstScreen)
#include "test_first_screen.moc"
