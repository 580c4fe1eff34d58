#include "child_program.h"
#include "core/localization/locale_controller.h"
#include "player/mpv_engine.h"
#include "player/video_surface.h"
#include "screens/player/player_screen_state.h"
#include "services/api_service.h"
#include "services/channel_catalog.h"
#include "support/libmpv_threads.h"
#include "support/qml_test_window.h"
#include "support/test_profile.h"
#include "support/visual_tree.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

namespace {

// The first start of the service makes the demo media with ffmpeg.
constexpr int kServiceStartMs = 90'000;
constexpr int kPlaybackTimeoutMs = 20'000;

// Hosts the player on a navigator above a page it goes back to, mirrored like the application.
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
        initialItem: Item { objectName: "previousPage" }
        Component.onCompleted: stack.push(Qt.resolvedUrl("qrc:/qt/qml/Tavrin/qml/PlayerScreen.qml"), root.inputs)
    }
}
)";

QtMessageHandler g_previousHandler = nullptr;
QStringList g_polishLoops;

void recordPolishLoops(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("polish() loop")))
        g_polishLoops << text;
    g_previousHandler(type, context, text);
}

} // namespace

// The demo catalogue's channels the way a user meets them: the real dev service streams them,
// the real player page plays them in English and in Arabic, and Escape leaves the page.
class TestPlayerDemoChannels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void playsAndLeavesWithEscape_data();
    void playsAndLeavesWithEscape();
    void zapsAndPicksFromTheDrawer_data();
    void zapsAndPicksFromTheDrawer();

private:
    QString demoUrl(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    bool host(const QString &language, const QVariantMap &inputs);
    QQuickItem *currentPage() const;
    // Signs this profile's device in to the service, which gives it the demo playlist; its id.
    qint64 signInToDemo();
    // The live channels of one of the demo's categories, as the browser hands them over.
    static QVariantList liveCategory(qint64 playlistId, const QString &category);
    // A key as a remote sends it: QTest turns a key into text first and knows no channel keys.
    void pressKey(Qt::Key key);

    QTemporaryDir m_files;
    ChildProgram m_service{QStringLiteral("dev service")};
    int m_port = 0;
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<QmlTestWindow> m_window;
};

void TestPlayerDemoChannels::initTestCase()
{
    QVERIFY(m_files.isValid());
    // The demo media are kept in the build tree, so only the first run makes them.
    const QString serviceData = QStringLiteral(TAVRIN_DEMO_SERVICE_DATA);
    QVERIFY(QDir().mkpath(serviceData));
    const QString portFile = m_files.filePath(QStringLiteral("service.port"));
    m_service.start(QStringLiteral(TAVRIN_DEV_SERVICE),
                    {QStringLiteral("--data-dir"), serviceData, QStringLiteral("--demo"),
                     QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"),
                     portFile},
                    QProcessEnvironment::systemEnvironment());
    const auto portWritten = [&] { return QFile::exists(portFile) && QFile(portFile).size() > 0; };
    QTRY_VERIFY_WITH_TIMEOUT(portWritten() || !m_service.running(), kServiceStartMs);
    QVERIFY2(m_service.running(), qPrintable(m_service.output()));
    QFile portText(portFile);
    QVERIFY(portText.open(QIODevice::ReadOnly));
    m_port = portText.readAll().trimmed().toInt();
    QVERIFY(m_port > 0);

    QFile navigator(m_files.filePath(QStringLiteral("Navigator.qml")));
    QVERIFY(navigator.open(QIODevice::WriteOnly));
    navigator.write(kNavigatorQml);
    g_previousHandler = qInstallMessageHandler(recordPolishLoops);
}

void TestPlayerDemoChannels::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
    QVERIFY2(m_service.stop(), "the dev service ends on SIGTERM");
}

void TestPlayerDemoChannels::init()
{
    m_profile = std::make_unique<TestProfile>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    g_polishLoops.clear();
}

void TestPlayerDemoChannels::cleanup()
{
    m_window.reset();
    qputenv(MpvEngine::kAudioOutputVariable, "null");
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), kPlaybackTimeoutMs);
    m_profile.reset();
}

bool TestPlayerDemoChannels::host(const QString &language, const QVariantMap &inputs)
{
    m_window = std::make_unique<QmlTestWindow>();
    m_window->locale()->setLocale(language);
    m_window->view().setInitialProperties({{QStringLiteral("inputs"), inputs}});
    m_window->view().setSource(
        QUrl::fromLocalFile(m_files.filePath(QStringLiteral("Navigator.qml"))));
    if (m_window->view().status() != QQuickView::Ready) {
        for (const QQmlError &error : m_window->view().errors())
            qWarning().noquote() << error.toString();
        return false;
    }
    m_window->view().show();
    return QTest::qWaitForWindowExposed(&m_window->view());
}

QQuickItem *TestPlayerDemoChannels::currentPage() const
{
    const auto *navigator = m_window->root()->property("navigator").value<QQuickItem *>();
    return navigator->property("currentItem").value<QQuickItem *>();
}

void TestPlayerDemoChannels::playsAndLeavesWithEscape_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QByteArray>("audioOutput");

    // The demo's stream identifiers: live channels from 101 in catalogue order, movies from 201.
    // A radio is heard, not seen: it plays on a machine whose sound device cannot be opened too
    // (no JACK server runs here).
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        const QByteArray suffix = " (" + language.toLatin1() + ")";
        QTest::newRow("Multi Audio Channel" + suffix) << language << "Multi Audio Channel"
                                                      << "/live/demo/demo/125.mkv"
                                                      << "live" << QByteArray("null");
        QTest::newRow("Two Languages" + suffix) << language << "Two Languages"
                                                << "/movie/demo/demo/220.mkv"
                                                << "movie" << QByteArray("null");
        QTest::newRow("Tavrin Radio without a sound device" + suffix)
            << language << "Tavrin Radio"
            << "/live/demo/demo/124.ts"
            << "live" << QByteArray("jack");
    }
}

void TestPlayerDemoChannels::playsAndLeavesWithEscape()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, contentType);
    QFETCH(QByteArray, audioOutput);
    const bool radio = audioOutput != "null";
    qputenv(MpvEngine::kAudioOutputVariable, audioOutput);
    qputenv("JACK_NO_START_SERVER", "1");
    const QString url = demoUrl(path);
    const QVariantMap channel{{QStringLiteral("name"), name}, {QStringLiteral("url"), url}};
    QVERIFY(host(language, {{QStringLiteral("name"), name},
                            {QStringLiteral("url"), url},
                            {QStringLiteral("playlistId"), 1},
                            {QStringLiteral("contentType"), contentType},
                            {QStringLiteral("channels"), QVariantList{channel}},
                            {QStringLiteral("initialIndex"), 0},
                            {QStringLiteral("logo"), QVariant()}}));
    QQuickItem *page = currentPage();
    QCOMPARE(page->objectName(), QStringLiteral("playerScreen"));
    auto *state = page->findChild<PlayerScreenState *>();
    auto *surface = page->findChild<VideoSurface *>(QStringLiteral("videoSurface"));
    QVERIFY(state && surface);
    QStringList stages;
    connect(state->session(), &PlaybackSession::stateChanged, page, [&] {
        stages << (state->session()->hasFailed()        ? QStringLiteral("failed")
                   : state->session()->isReconnecting() ? state->session()->loadingText()
                   : state->session()->isLoading()      ? QStringLiteral("loading")
                                                        : QStringLiteral("playing"));
    });

    if (radio) {
        // Past the one reopen a stream without a picture gets, and still playing.
        QTRY_VERIFY_WITH_TIMEOUT(state->session()->blackFrameFallbackDone(), kPlaybackTimeoutMs);
        QTRY_VERIFY_WITH_TIMEOUT(state->engine() && state->engine()->position() > 2 &&
                                     !state->session()->isLoading(),
                                 kPlaybackTimeoutMs);
        QVERIFY2(!stages.join(' ').contains(QLatin1String("Reconnecting")) &&
                     !state->session()->hasFailed(),
                 qPrintable(stages.join(QStringLiteral(" | "))));
        QVERIFY(page->findChild<QQuickItem *>(QStringLiteral("channelIdentity"))->isVisible());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(surface->isFrameShown() && !state->session()->isLoading(),
                                 kPlaybackTimeoutMs);
        // Two audio languages: the badge comes up in the top bar next to the title.
        QTRY_VERIFY(!state->tracks()->audioBadge().isEmpty());
    }
    auto *title = page->findChild<QQuickItem *>(QStringLiteral("playerTitle"));
    QCOMPARE(title->property("text").toString(), name);
    QVERIFY(title->isVisible() && title->width() > 0);
    QVERIFY2(g_polishLoops.isEmpty(), qPrintable(g_polishLoops.value(0)));

    const QPointer<MpvEngine> engine = state->engine();
    QTest::keyClick(&m_window->view(), Qt::Key_Escape);
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("previousPage"));
    QTRY_VERIFY_WITH_TIMEOUT(engine.isNull(), kPlaybackTimeoutMs);
}

qint64 TestPlayerDemoChannels::signInToDemo()
{
    m_profile->pointAt(QUrl(demoUrl(QString())));
    const QVariantMap signIn = QCoro::waitFor(ApiService::bootstrap());
    if (!signIn.value(QStringLiteral("success")).toBool()) {
        qWarning() << "sign-in failed:" << signIn;
        return 0;
    }
    const std::optional<QJsonObject> config = QCoro::waitFor(ApiService::fetchConfig());
    if (!config)
        return 0;
    for (const QJsonValue &playlist : config->value(QLatin1String("playlists")).toArray()) {
        if (playlist[QLatin1String("name")].toString() == QLatin1String("Tavrin Demo"))
            return playlist[QLatin1String("id")].toInteger();
    }
    return 0;
}

QVariantList TestPlayerDemoChannels::liveCategory(qint64 playlistId, const QString &category)
{
    const SharedCatalog catalog = QCoro::waitFor(ApiService::fetchChannels(playlistId));
    QVariantList channels;
    for (qsizetype position = 0; position < catalog->size(); ++position) {
        if (catalog->kind(position) == ChannelCatalog::Kind::Live &&
            catalog->text(position, ChannelCatalog::Field::Category) == category)
            channels << catalog->entry(position).toVariantMap();
    }
    return channels;
}

void TestPlayerDemoChannels::pressKey(Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_window->view(), &press);
    QCoreApplication::sendEvent(&m_window->view(), &release);
}

void TestPlayerDemoChannels::zapsAndPicksFromTheDrawer_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
}

// A remote's walk over the demo's music channels: Channel Up and the arrows zap through three
// channels, the menu key opens the drawer, a search narrows it and Enter plays the match; the
// arrows walk the top bar to the guide and to the audio track button, Enter opens each, and
// Escape closes the sheet, then the guide, then leaves.
void TestPlayerDemoChannels::zapsAndPicksFromTheDrawer()
{
    QFETCH(QString, language);
    const qint64 playlistId = signInToDemo();
    QVERIFY2(playlistId > 0, qPrintable(m_service.output()));
    const QVariantList channels = liveCategory(playlistId, QStringLiteral("Music & Radio"));
    QCOMPARE(channels.value(1).toMap().value("name").toString(),
             QStringLiteral("Multi Audio Channel"));
    const QVariantMap start = channels.value(1).toMap();
    QVERIFY(host(language, {{QStringLiteral("name"), start.value("name")},
                            {QStringLiteral("url"), start.value("url")},
                            {QStringLiteral("playlistId"), playlistId},
                            {QStringLiteral("contentType"), QStringLiteral("live")},
                            {QStringLiteral("channels"), channels},
                            {QStringLiteral("initialIndex"), 1},
                            {QStringLiteral("logo"), start.value("logo")}}));
    QQuickItem *page = currentPage();
    auto *state = page->findChild<PlayerScreenState *>();
    auto *surface = page->findChild<VideoSurface *>(QStringLiteral("videoSurface"));
    QVERIFY(state && surface);
    QQuickWindow *window = &m_window->view();
    const auto playingName = [&](const QString &name) {
        return state->currentName() == name && state->engine() && surface->isFrameShown() &&
               !state->session()->isLoading() && state->engine()->isPlaying();
    };
    QTRY_VERIFY_WITH_TIMEOUT(playingName(QStringLiteral("Multi Audio Channel")),
                             kPlaybackTimeoutMs);

    struct Zap
    {
        Qt::Key key;
        QString name;
    };
    const Zap zaps[] = {{Qt::Key_ChannelUp, QStringLiteral("Pop Hits")},
                        {Qt::Key_Up, QStringLiteral("Classic Rock")},
                        {Qt::Key_Down, QStringLiteral("Pop Hits")},
                        {Qt::Key_ChannelUp, QStringLiteral("Classic Rock")}};
    for (const Zap &zap : zaps) {
        pressKey(zap.key);
        QTRY_VERIFY2_WITH_TIMEOUT(playingName(zap.name), qPrintable(zap.name), kPlaybackTimeoutMs);
    }
    QCOMPARE(state->currentIndex(), 3);

    // The menu key opens the drawer on the playing channel.
    QTest::keyClick(window, Qt::Key_Menu);
    QVERIFY(state->drawer()->isOpen());
    QCOMPARE(state->drawer()->selection(), 3);
    auto *list = page->findChild<QQuickItem *>(QStringLiteral("drawerList"));
    QTRY_VERIFY(VisualTree::findNamed(list, QStringLiteral("drawerRow")));
    QTest::qWait(300);
    m_window->saveScreenshot(QStringLiteral("player_drawer_") + language);

    // A click on the search icon opens the field.
    auto *searchButton = page->findChild<QQuickItem *>(QStringLiteral("drawerSearchButton"));
    QTest::mouseClick(window, Qt::LeftButton, {},
                      searchButton->mapToScene(searchButton->boundingRect().center()).toPoint());
    QVERIFY(state->drawer()->isSearchActive());
    auto *field = page->findChild<QQuickItem *>(QStringLiteral("drawerSearchField"));
    QTRY_VERIFY(field->hasActiveFocus());
    for (QChar letter : QStringLiteral("multi"))
        QTest::keyClick(window, letter.toLatin1());
    QCOMPARE(state->drawer()->displayCount(), 1);
    // Enter in the field only lets the keyboard go; the next Enter plays the highlighted match.
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(!field->hasActiveFocus());
    QVERIFY(state->drawer()->isOpen());
    QTest::qWait(300);
    m_window->saveScreenshot(QStringLiteral("player_drawer_search_") + language);
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(!state->drawer()->isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(playingName(QStringLiteral("Multi Audio Channel")),
                             kPlaybackTimeoutMs);
    QCOMPARE(state->currentIndex(), 1);
    QTRY_VERIFY(state->tracks()->audioChoiceOffered());

    // Right enters the top bar at the guide button; Enter opens the guide, which the service
    // answers with its estimated schedule for this channel.
    pressKey(Qt::Key_Right);
    QCOMPARE(state->headerFocus()->focusedButtonValue(), int(HeaderFocus::Guide));
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(state->guide()->isOpen());
    auto *guidePanel = page->findChild<QQuickItem *>(QStringLiteral("programmeGuidePanel"));
    QVERIFY(guidePanel && guidePanel->isVisible());
    const auto guideState = [&] {
        return QStringLiteral("loading %1, %2 cards, playing %3\n%4")
            .arg(state->guide()->isLoading())
            .arg(state->guide()->cards().size())
            .arg(state->currentName(), m_service.output().right(2000));
    };
    QTRY_VERIFY2_WITH_TIMEOUT(VisualTree::findNamed(guidePanel, QStringLiteral("guideCard_1")),
                              qPrintable(guideState()), kPlaybackTimeoutMs);
    QVERIFY(page->findChild<QQuickItem *>(QStringLiteral("estimateNote"))->isVisible());
    QVERIFY(!state->guide()->nowPlayingTitle().isEmpty());
    QTest::qWait(300);
    m_window->saveScreenshot(QStringLiteral("player_guide_") + language);

    // On past the channel list to the audio track button; Enter opens its sheet.
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Right);
    QCOMPARE(state->headerFocus()->focusedButtonValue(), int(HeaderFocus::AudioTrack));
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(state->tracks()->isSheetOpen());
    auto *rows = page->findChild<QQuickItem *>(QStringLiteral("trackRows"));
    QVERIFY(rows);
    QTRY_VERIFY(rows->hasActiveFocus());
    QCOMPARE(state->tracks()->sheetRows().size(), 4);
    QTest::qWait(400);
    m_window->saveScreenshot(QStringLiteral("player_audio_sheet_") + language);

    // Escape closes the sheet and gives the keys back to the page; the next closes the guide,
    // the last leaves.
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!state->tracks()->isSheetOpen());
    QTRY_VERIFY(page->hasActiveFocus());
    QCOMPARE(currentPage(), page);
    QVERIFY(state->guide()->isOpen());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!state->guide()->isOpen());
    QCOMPARE(currentPage(), page);
    QVERIFY2(g_polishLoops.isEmpty(), qPrintable(g_polishLoops.value(0)));

    const QPointer<MpvEngine> engine = state->engine();
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("previousPage"));
    QTRY_VERIFY_WITH_TIMEOUT(engine.isNull(), kPlaybackTimeoutMs);
}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TestPlayerDemoChannels test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_player_demo_channels.moc"
