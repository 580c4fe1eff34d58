#include "core/localization/locale_controller.h"
#include "player/mpv_engine.h"
#include "player/playback_error.h"
#include "player/video_surface.h"
#include "screens/browser/live_preview.h"
#include "screens/browser/playlist_screen_state.h"
#include "screens/player/player_screen_state.h"
#include "services/channel_selection.h"
#include "services/favorites_service.h"
#include "support/libmpv_threads.h"
#include "support/qml_test_window.h"
#include "support/stream_server.h"
#include "support/test_profile.h"
#include "support/visual_tree.h"

#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

constexpr qint64 kPlaylist = 7;
constexpr int kPlaybackTimeoutMs = 20000;
// Below this the centre of the window shows no picture.
constexpr int kDarkGray = 24;
constexpr int kChannels = 10;

// Hosts one page on a navigator, mirrored like the application root for Arabic.
const char *kNavigatorQml = R"(
import QtQuick
import QtQuick.Controls
import Tavrin

Item {
    id: root
    required property var inputs
    readonly property alias navigator: stack
    LayoutMirroring.enabled: LocaleController.rightToLeft
    LayoutMirroring.childrenInherit: true
    StackView {
        id: stack
        anchors.fill: parent
        focus: true
        Component.onCompleted: stack.push(Qt.resolvedUrl("qrc:/qt/qml/Tavrin/qml/PlaylistScreen.qml"), root.inputs)
    }
}
)";

ChannelEntry channel(const QString &name, const QString &url, const QString &category = "News")
{
    return {{"name", name},
            {"contentType", "live"},
            {"category", category},
            {"url", url},
            {"logo", ""}};
}

} // namespace

// The live preview of the playlist browser: real libmpv instances playing streams from a
// server on loopback, shown in the browser page on a navigator, handed to the real player page.
class TestLivePreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void handOverKeepsTheRunningStream();
    void tenPreviewsShareOneEngine();
    void entryWithoutAddressIsNotPreviewed();
    void leavingTheLiveTabStopsThePreview();
    void enterPlaysWithTheOwnEngineThatHearsItsStatus();
    void closingThePageReleasesTheEngine();
    void aSecondActivationOpensNoSecondPlayer_data();
    void aSecondActivationOpensNoSecondPlayer();
    void pausesWhileTheWindowIsHidden();
    void screenshots_data();
    void screenshots();

private:
    ChannelList catalogue() const;
    bool host(const QString &language = QStringLiteral("en"), QSize size = QSize(1280, 720));
    QQuickItem *currentPage() const;
    QString currentPageName() const;
    bool waitForPreviewPlaying() const;
    int streamRequests() const;
    void serveAsBroadcast();

    QTemporaryDir m_files;
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<StreamServer> m_server;
    std::unique_ptr<StreamServer> m_forbidding;
    std::unique_ptr<QmlTestWindow> m_window;
    PlaylistScreenState *m_browser = nullptr;
};

void TestLivePreview::initTestCase()
{
    QFile file(m_files.filePath("Navigator.qml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kNavigatorQml);
}

void TestLivePreview::init()
{
    m_profile = std::make_unique<TestProfile>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    m_server = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
    StreamServer::Faults live;
    live.live = true;
    m_server->setFaults(live);
    m_forbidding = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
    StreamServer::Faults forbidden;
    forbidden.status = 403;
    m_forbidding->setFaults(forbidden);
}

void TestLivePreview::cleanup()
{
    m_browser = nullptr;
    m_window.reset();
    // Every engine of the test is gone with its libmpv threads.
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), kPlaybackTimeoutMs);
    m_forbidding.reset();
    m_server.reset();
    m_profile.reset();
}

// Ten live channels on the healthy server, one without an address, one the server refuses.
ChannelList TestLivePreview::catalogue() const
{
    ChannelList channels;
    for (int i = 0; i < kChannels; ++i)
        channels << channel(QStringLiteral("Channel %1").arg(i),
                            m_server->url(QStringLiteral("/stream.ts")).toString());
    channels << channel("Dark", "", "Other")
             << channel("Refused", m_forbidding->transportStreamUrl().toString(), "Other");
    return channels;
}

bool TestLivePreview::host(const QString &language, QSize size)
{
    m_window = std::make_unique<QmlTestWindow>();
    m_window->locale()->setLocale(language);
    m_window->view().resize(size);
    const QVariantMap inputs{
        {"playlistId", kPlaylist},
        {"playlistName", "Preview Playlist"},
        {"contentType", "live"},
        {"channels", QVariant::fromValue(ChannelSelection::fromEntries(catalogue()))}};
    m_window->view().setInitialProperties({{"inputs", inputs}});
    m_window->view().setSource(QUrl::fromLocalFile(m_files.filePath("Navigator.qml")));
    if (m_window->view().status() != QQuickView::Ready)
        return false;
    m_window->view().show();
    if (!QTest::qWaitForWindowExposed(&m_window->view()))
        return false;
    if (!QTest::qWaitFor([&] { return currentPageName() == QLatin1String("playlistScreen"); }))
        return false;
    m_browser = currentPage()->findChild<PlaylistScreenState *>();
    return m_browser && QTest::qWaitFor([&] { return !m_browser->indexing(); });
}

QQuickItem *TestLivePreview::currentPage() const
{
    auto *navigator = m_window->root()->property("navigator").value<QQuickItem *>();
    return navigator->property("currentItem").value<QQuickItem *>();
}

QString TestLivePreview::currentPageName() const
{
    QQuickItem *page = currentPage();
    return page ? page->objectName() : QString();
}

bool TestLivePreview::waitForPreviewPlaying() const
{
    LivePreview *preview = m_browser->preview();
    return QTest::qWaitFor(
        [&] {
            return !preview->loading() && preview->engine() && preview->engine()->position() > 0.5;
        },
        kPlaybackTimeoutMs);
}

int TestLivePreview::streamRequests() const
{
    return int(m_server->requests().size());
}

void TestLivePreview::serveAsBroadcast()
{
    // The player never holds more than it has played, as on a real channel: a hand-over then
    // finds the next key frame still to come, where the picture starts again.
    StreamServer::Faults broadcast;
    broadcast.live = true;
    broadcast.pacedOver = std::chrono::seconds(6);
    m_server->setFaults(broadcast);
}

void TestLivePreview::handOverKeepsTheRunningStream()
{
    serveAsBroadcast();
    QVERIFY(host());
    QVERIFY(m_browser->showsPreviewColumn());
    QVERIFY(VisualTree::findNamed(currentPage(), "previewHint")->isVisible());
    m_browser->chooseCategory("News");
    m_browser->clickItem(3);
    LivePreview *preview = m_browser->preview();
    QCOMPARE(preview->itemName(), QString("Channel 3"));
    QVERIFY(preview->loading());
    QVERIFY(waitForPreviewPlaying());
    QPointer<MpvEngine> engine = preview->engine();
    const double before = engine->position();
    QCOMPARE(streamRequests(), 1);

    m_browser->goFullscreenFromPreview();
    QTRY_COMPARE(currentPageName(), QString("playerScreen"));
    auto *player = currentPage()->findChild<PlayerScreenState *>();
    // The same instance plays on: no new engine, no second request, the position goes on.
    QCOMPARE(player->engine(), engine.data());
    QVERIFY(!preview->engine());
    QVERIFY(!preview->hasItem());
    QCOMPARE(player->currentUrl(), m_server->url("/stream.ts").toString());
    QTRY_VERIFY_WITH_TIMEOUT(engine && engine->position() > before + 1.0, kPlaybackTimeoutMs);
    QCOMPARE(streamRequests(), 1);
    QVERIFY(!player->session()->hasFailed());

    // The player releases it; back on the browser the column waits for the next channel.
    QTest::keyClick(&m_window->view(), Qt::Key_Escape);
    QTRY_COMPARE(currentPageName(), QString("playlistScreen"));
    QTRY_VERIFY_WITH_TIMEOUT(engine.isNull(), kPlaybackTimeoutMs);
    QVERIFY(!preview->engine());
    QTRY_VERIFY(VisualTree::findNamed(currentPage(), "previewHint")->isVisible());

    // The next preview makes a new engine.
    m_browser->clickItem(0);
    QVERIFY(preview->engine());
    QVERIFY(waitForPreviewPlaying());
}

void TestLivePreview::tenPreviewsShareOneEngine()
{
    QVERIFY(host());
    m_browser->chooseCategory("News");
    LivePreview *preview = m_browser->preview();
    m_browser->clickItem(0);
    QPointer<MpvEngine> engine = preview->engine();
    QVERIFY(engine);
    QVERIFY(waitForPreviewPlaying());
    for (int row = 1; row < kChannels; ++row) {
        m_browser->clickItem(row);
        QCOMPARE(preview->engine(), engine.data());
        QCOMPARE(preview->itemName(), QString("Channel %1").arg(row));
    }
    // The same row twice opens its address again.
    m_browser->clickItem(kChannels - 1);
    QVERIFY(waitForPreviewPlaying());
    QCOMPARE(preview->engine(), engine.data());
    QCOMPARE(currentPage()->findChildren<MpvEngine *>().size(), 1);
    // The previewed row is drawn selected.
    QTRY_VERIFY(VisualTree::findNamed(currentPage(), QString("channelRow_%1").arg(kChannels - 1))
                    ->property("selected")
                    .toBool());
}

void TestLivePreview::entryWithoutAddressIsNotPreviewed()
{
    QVERIFY(host());
    m_browser->chooseCategory("Other");
    QCOMPARE(m_browser->itemsModel()->entryAt(0).value("name").toString(), QString("Dark"));
    m_browser->clickItem(0);
    QVERIFY(!m_browser->preview()->hasItem());
    QVERIFY(!m_browser->preview()->engine());
    QVERIFY(!m_browser->preview()->loading());
}

void TestLivePreview::leavingTheLiveTabStopsThePreview()
{
    QVERIFY(host());
    LivePreview *preview = m_browser->preview();
    m_browser->clickItem(1);
    QVERIFY(waitForPreviewPlaying());
    QPointer<MpvEngine> engine = preview->engine();
    // Tapping the live tab itself changes nothing.
    m_browser->selectTab("live");
    QVERIFY(preview->hasItem());
    QVERIFY(engine->isPlaying());
    m_browser->selectTab("movie");
    QVERIFY(!preview->hasItem());
    QVERIFY(!preview->loading());
    // Stopped, and kept for the next preview.
    QCOMPARE(preview->engine(), engine.data());
    QVERIFY(!engine->isPlaying());
    QTRY_VERIFY(engine->mpvProperty("idle-active") == QLatin1String("yes"));
    m_browser->selectTab("live");
    QVERIFY(VisualTree::findNamed(currentPage(), "previewHint"));
    m_browser->clickItem(2);
    QCOMPARE(preview->engine(), engine.data());
    QVERIFY(waitForPreviewPlaying());
}

void TestLivePreview::enterPlaysWithTheOwnEngineThatHearsItsStatus()
{
    QVERIFY(host());
    LivePreview *preview = m_browser->preview();
    m_browser->chooseCategory("Other");
    m_browser->chooseCategory("News");
    m_browser->clickItem(0);
    QVERIFY(waitForPreviewPlaying());
    QPointer<MpvEngine> previewEngine = preview->engine();
    m_browser->chooseCategory("Other");
    // Enter on the refused channel's row: full screen on a new engine, not the preview's.
    m_browser->activateItem(1);
    QTRY_COMPARE_WITH_TIMEOUT(currentPageName(), QString("playerScreen"), kPlaybackTimeoutMs);
    // The preview's instance was destroyed before the player made its own: the new one is the
    // oldest alive and hears the server's 403.
    QVERIFY(previewEngine.isNull());
    auto *player = currentPage()->findChild<PlayerScreenState *>();
    QCOMPARE(player->currentUrl(), m_forbidding->transportStreamUrl().toString());
    QTRY_VERIFY_WITH_TIMEOUT(player->session()->lastErrorCode().has_value(), kPlaybackTimeoutMs);
    QCOMPARE(*player->session()->lastErrorCode(), PlaybackErrorCode::authFailed);
}

void TestLivePreview::closingThePageReleasesTheEngine()
{
    QVERIFY(host());
    m_browser->clickItem(4);
    QVERIFY(waitForPreviewPlaying());
    QPointer<MpvEngine> engine = m_browser->preview()->engine();
    auto *navigator = m_window->root()->property("navigator").value<QQuickItem *>();
    QVERIFY(QMetaObject::invokeMethod(navigator, "clear"));
    QTRY_VERIFY_WITH_TIMEOUT(engine.isNull(), kPlaybackTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), kPlaybackTimeoutMs);
}

// A double click or a second Enter while the preview's engine is still going: one player,
// playing the first choice, and no preview started beside it.
void TestLivePreview::aSecondActivationOpensNoSecondPlayer_data()
{
    QTest::addColumn<QString>("second");
    QTest::newRow("Enter on another row") << "activate";
    QTest::newRow("Enter on the same row") << "same";
    QTest::newRow("click on another row") << "click";
    QTest::newRow("the full-screen button") << "fullscreen";
}

void TestLivePreview::aSecondActivationOpensNoSecondPlayer()
{
    QFETCH(QString, second);
    QVERIFY(host());
    m_browser->chooseCategory("News");
    m_browser->clickItem(0);
    QVERIFY(waitForPreviewPlaying());
    QSignalSpy requested(m_browser, &PlaylistScreenState::playerRequested);
    m_browser->activateItem(1);
    QVERIFY(!m_browser->preview()->engine());
    if (second == QLatin1String("activate"))
        m_browser->activateItem(2);
    else if (second == QLatin1String("same"))
        m_browser->activateItem(1);
    else if (second == QLatin1String("click"))
        m_browser->clickItem(2);
    else
        m_browser->goFullscreenFromPreview();
    QTRY_COMPARE_WITH_TIMEOUT(currentPageName(), QString("playerScreen"), kPlaybackTimeoutMs);
    QTest::qWait(500);
    QCOMPARE(requested.size(), 1);
    auto *navigator = m_window->root()->property("navigator").value<QQuickItem *>();
    QCOMPARE(navigator->property("depth").toInt(), 2);
    QCOMPARE(requested.first().first().toMap().value("name").toString(), QString("Channel 1"));
    QVERIFY(!m_browser->preview()->engine());
}

// Minimised or hidden, the preview pauses, as the player does; back in view it stays paused
// until a channel is chosen again.
void TestLivePreview::pausesWhileTheWindowIsHidden()
{
    QVERIFY(host());
    LivePreview *preview = m_browser->preview();
    m_browser->clickItem(0);
    QVERIFY(waitForPreviewPlaying());
    QPointer<MpvEngine> engine = preview->engine();
    m_window->view().hide();
    QTRY_VERIFY(!preview->isInForeground());
    QVERIFY(!engine->isPlaying());
    QVERIFY(engine->isPausedOnRequest());
    m_window->view().show();
    QTRY_VERIFY(preview->isInForeground());
    QTest::qWait(500);
    QVERIFY(!engine->isPlaying());
    m_browser->clickItem(1);
    QCOMPARE(preview->engine(), engine.data());
    QVERIFY(engine->isPlaying());
    QVERIFY(waitForPreviewPlaying());
}

void TestLivePreview::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sideBySide");
    QTest::addColumn<QString>("hint");
    QTest::newRow("en") << "en" << QSize(1280, 720) << true
                        << "Select a channel to preview it here";
    QTest::newRow("ar") << "ar" << QSize(1280, 720) << true
                        << QStringLiteral("اختر قناة لمعاينتها هنا");
    QTest::newRow("square") << "en" << QSize(720, 720) << false << "";
}

void TestLivePreview::screenshots()
{
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QFETCH(bool, sideBySide);
    QFETCH(QString, hint);
    serveAsBroadcast();
    FavoritesService::toggleFavorite(kPlaylist, catalogue().at(2));
    QVERIFY(host(language, size));
    QCOMPARE(m_browser->useMasterDetailLayout(), sideBySide);
    if (sideBySide) {
        QCOMPARE(VisualTree::findNamed(currentPage(), "previewHint")->property("text").toString(),
                 hint);
        m_browser->chooseCategory("News");
        m_browser->clickItem(2);
        QVERIFY(waitForPreviewPlaying());
        auto *surface =
            qobject_cast<VideoSurface *>(VisualTree::findNamed(currentPage(), "previewSurface"));
        QTRY_VERIFY_WITH_TIMEOUT(surface->isFrameShown(), kPlaybackTimeoutMs);
        QTest::qWait(500);
        m_window->saveScreenshot("browser_live_preview_" + language);

        // Handed over, the picture goes on full size on the player page.
        m_browser->goFullscreenFromPreview();
        QTRY_COMPARE(currentPageName(), QString("playerScreen"));
        auto *playerSurface =
            qobject_cast<VideoSurface *>(VisualTree::findNamed(currentPage(), "videoSurface"));
        QTRY_VERIFY_WITH_TIMEOUT(playerSurface->isFrameShown(), kPlaybackTimeoutMs);
        const QPoint centre(size.width() / 2, size.height() / 2);
        QTRY_VERIFY_WITH_TIMEOUT(qGray(m_window->view().grabWindow().pixel(centre)) > kDarkGray,
                                 kPlaybackTimeoutMs);
        m_window->saveScreenshot("player_after_preview_" + language);
    } else {
        m_browser->chooseCategory("News");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(), "channelRow_0"));
        QTest::qWait(300);
        m_window->saveScreenshot("browser_square_window");
    }
}

QTEST_MAIN(TestLivePreview)
#include "test_live_preview.moc"
