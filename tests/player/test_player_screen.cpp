#include "core/localization/locale_controller.h"
#include "platform/application_exit_requests.h"
#include "player/failure_debouncer.h"
#include "player/mpv_engine.h"
#include "player/playback_tuning.h"
#include "player/recovery_policy.h"
#include "player/video_surface.h"
#include "screens/player/overlay_controls.h"
#include "screens/player/overlay_values.h"
#include "screens/player/player_screen_state.h"
#include "services/player_settings_service.h"
#include "services/watch_progress_service.h"
#include "support/libmpv_threads.h"
#include "support/qml_test_window.h"
#include "support/stream_server.h"
#include "support/test_profile.h"
#include "support/visual_tree.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <memory>

Q_DECLARE_METATYPE(StreamServer::Faults)

using namespace std::chrono_literals;

namespace {

constexpr int kPlaybackTimeoutMs = 20000;
constexpr double kLongMovieSeconds = 6000;
const QString kPlaying = QStringLiteral("playing");

QVariantMap entry(const QString &name, const QString &url, const QString &category = {})
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("url"), url},
            {QStringLiteral("category"), category}};
}

// What the overlay shows at one moment, as the user reads it.
QString overlayStage(const PlayerScreenState &state)
{
    if (state.session()->hasFailed())
        return QStringLiteral("card: ") + state.session()->errorTitle();
    if (state.session()->isLoading() || state.session()->isReconnecting())
        return state.session()->loadingText();
    return kPlaying;
}

} // namespace

class TestPlayerScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formatsDurations_data();
    void formatsDurations();
    void seeksBackward_data();
    void seeksBackward();
    void dragsLevels_data();
    void dragsLevels();
    void backClosesPanelsFirst();

    void offersNavigation_data();
    void offersNavigation();
    void offersAudioChoiceWithTwoRealTracks_data();
    void offersAudioChoiceWithTwoRealTracks();
    void switchesToTheNextChannel();
    void drawerWalksTheListAndZaps();
    void drawerSearchWithoutMatch();
    void errorCardLetsTheDrawerTakeClicks();
    void submittedSearchHandsTheKeysToTheList();
    void drawerHandsTheKeysBack_data();
    void drawerHandsTheKeysBack();
    void fitButtonCyclesWithItsTooltip();
    void aRestingPointerLeavesNoTooltip();
    void tapsOnAPanelShowTheBars_data();
    void tapsOnAPanelShowTheBars();
    void confirmKeysNeverReachAHiddenButton();
    void liveOverlayKeepsItsPlaces_data();
    void liveOverlayKeepsItsPlaces();
    void pausesWhenTheWindowGoesToTheBackground();
    void errorLinesWhilePausedAreNoFailure();

    void recovers_data();
    void recovers();
    void backsOffTwoFourEightSixteenSeconds();
    void playsAgainWhenTheFaultClearsWhileBackingOff();
    void detectsAStalledStream_data();
    void detectsAStalledStream();
    void retryAfterTheErrorCard();
    void retryOnAStreamThatStillFails();
    void closingDuringAnOpenLeavesNothingRunning();
    void classifiesFailuresWithoutTheAddress_data();
    void classifiesFailuresWithoutTheAddress();
    void positionReportsAnnounceNoStateChange();
    void adoptsARunningEngine_data();
    void adoptsARunningEngine();
    void subtitlesTurnedOffAtOpen();

    void earlyPositionSavesNothing();
    void resumesWhereTheMovieWasLeft();
    void quittingSavesFirst();
    void quittingDuringABackOffOpensNothing();
    void savesAnEpisodeAsASeriesEntry();

    void pausesAndResumesWithThePointer_data();
    void pausesAndResumesWithThePointer();
    void seeksByTheBar_data();
    void seeksByTheBar();
    void switchesFullScreen();
    void liveWithoutDurationHasNoSeekBar();
    void endOfAMovieShowsTheControls();

    void screenshots_data();
    void screenshots();

private:
    PlayerScreenState *open(const QString &url,
                            const QString &contentType = QStringLiteral("movie"),
                            const QVariantList &channels = {}, int initialIndex = 0,
                            const QVariantMap &moreInputs = {},
                            const QString &language = QStringLiteral("en"));
    void closePage();
    bool waitUntilPlaying(int timeoutMs = kPlaybackTimeoutMs);
    bool waitForPosition(double seconds);
    void recordStages();
    void click(const QString &objectName, QPointF share = {0.5, 0.5});
    // Five live channels on the stream server, each playing the clip at `path`.
    QVariantList fiveLiveChannels(const QString &path = QStringLiteral("/stream.ts")) const;
    bool drawerRowIsHighlighted(int row) const;
    QQuickItem *drawerRow(int row) const;
    QVariant attachedToolTip(const QString &objectName, const char *property) const;
    QString streamUrl(const QString &path) const { return m_server->url(path).toString(); }

    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<StreamServer> m_server;
    std::unique_ptr<QmlTestWindow> m_window;
    QPointer<PlayerScreenState> m_state;
    QStringList m_stages;
};

void TestPlayerScreen::init()
{
    m_profile = std::make_unique<TestProfile>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    m_server = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
    m_stages.clear();
}

void TestPlayerScreen::cleanup()
{
    closePage();
    // Every engine of the test is gone with its libmpv threads, and no timer of a page is left.
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), kPlaybackTimeoutMs);
    m_window.reset();
    m_server.reset();
    m_profile.reset();
}

PlayerScreenState *TestPlayerScreen::open(const QString &url, const QString &contentType,
                                          const QVariantList &channels, int initialIndex,
                                          const QVariantMap &moreInputs, const QString &language)
{
    // One window at a time: a window's locale controller is the process-wide one.
    m_window.reset();
    m_window = std::make_unique<QmlTestWindow>();
    m_window->locale()->setLocale(language);
    QVariantMap inputs{{QStringLiteral("name"), QStringLiteral("Test stream")},
                       {QStringLiteral("url"), url},
                       {QStringLiteral("playlistId"), 7},
                       {QStringLiteral("contentType"), contentType},
                       {QStringLiteral("channels"), channels},
                       {QStringLiteral("initialIndex"), initialIndex},
                       {QStringLiteral("logo"), QVariant()}};
    inputs.insert(moreInputs);
    if (!m_window->load(QStringLiteral("PlayerScreen"), inputs))
        return nullptr;
    m_state = m_window->root()->property("screenState").value<PlayerScreenState *>();
    recordStages();
    return m_state;
}

void TestPlayerScreen::recordStages()
{
    m_stages = {overlayStage(*m_state)};
    connect(m_state->session(), &PlaybackSession::stateChanged, this, [this] {
        const QString stage = overlayStage(*m_state);
        if (m_stages.constLast() != stage)
            m_stages << stage;
    });
}

void TestPlayerScreen::closePage()
{
    if (!m_window)
        return;
    QPointer<MpvEngine> engine = m_state ? m_state->engine() : nullptr;
    m_window->view().setSource(QUrl());
    QTRY_VERIFY_WITH_TIMEOUT(engine.isNull(), kPlaybackTimeoutMs);
}

bool TestPlayerScreen::waitUntilPlaying(int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            return m_state->engine() && m_state->engine()->isPlaying() &&
                   !m_state->engine()->isBuffering() && !m_state->session()->isLoading() &&
                   !m_state->session()->isReconnecting();
        },
        timeoutMs);
}

bool TestPlayerScreen::waitForPosition(double seconds)
{
    return QTest::qWaitFor(
        [&] { return m_state->engine() && m_state->engine()->position() >= seconds; },
        kPlaybackTimeoutMs);
}

void TestPlayerScreen::formatsDurations_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00:00";
    QTest::newRow("under an hour") << 307 << "05:07";
    QTest::newRow("last second under an hour") << 59 * 60 + 59 << "59:59";
    QTest::newRow("one hour") << 3600 << "1:00:00";
    QTest::newRow("hours unpadded") << 3723 << "1:02:03";
    QTest::newRow("resume example") << 2995 << "49:55";
}

void TestPlayerScreen::formatsDurations()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(OverlayValues::formatDuration(std::chrono::seconds(seconds)), text);
}

void TestPlayerScreen::seeksBackward_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("target");
    QTest::newRow("no position yet") << 0.0 << 0.0;
    QTest::newRow("10.9 s: whole seconds below 11") << 10.9 << 0.0;
    QTest::newRow("11.0 s") << 11.0 << 1.0;
    QTest::newRow("later") << 125.5 << 115.5;
}

void TestPlayerScreen::seeksBackward()
{
    QFETCH(double, position);
    QFETCH(double, target);
    QCOMPARE(OverlayValues::seekBackwardTarget(position), target);
}

void TestPlayerScreen::dragsLevels_data()
{
    QTest::addColumn<bool>("volume");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("deltaShare"); // of the zone's height, positive downwards
    QTest::addColumn<double>("level");
    QTest::addColumn<QString>("icon");
    QTest::newRow("volume up half from 100 stays") << true << 100.0 << -0.5 << 100.0 << "volume_up";
    QTest::newRow("volume down half gives 50, still high")
        << true << 100.0 << 0.5 << 50.0 << "volume_up";
    QTest::newRow("volume just below 50") << true << 50.0 << 0.01 << 49.0 << "volume_down";
    QTest::newRow("volume down the full height mutes")
        << true << 100.0 << 1.0 << 0.0 << "volume_off";
    QTest::newRow("brightness down to low") << false << 1.0 << 0.7 << 0.3 << "brightness_low";
    QTest::newRow("brightness medium") << false << 1.0 << 0.3 << 0.7 << "brightness_medium";
    QTest::newRow("brightness clamps at 1") << false << 1.0 << -0.4 << 1.0 << "brightness_high";
}

void TestPlayerScreen::dragsLevels()
{
    QFETCH(bool, volume);
    QFETCH(double, start);
    QFETCH(double, deltaShare);
    QFETCH(double, level);
    QFETCH(QString, icon);
    constexpr double kZoneHeight = 400;
    OverlayControls state;
    // Bring the level to the start value with one drag from its initial value.
    if (volume) {
        state.dragVolume((100.0 - start) / 100.0 * kZoneHeight, kZoneHeight);
        state.dragVolume(deltaShare * kZoneHeight, kZoneHeight);
        QCOMPARE(state.volume(), level);
        QCOMPARE(state.volumeIcon(), icon);
        QVERIFY(state.volumeIndicatorVisible());
    } else {
        state.dragBrightness((state.brightness() - start) * kZoneHeight, kZoneHeight);
        state.dragBrightness(deltaShare * kZoneHeight, kZoneHeight);
        QVERIFY(qFuzzyCompare(state.brightness(), level));
        QCOMPARE(state.brightnessIcon(), icon);
        QVERIFY(state.brightnessIndicatorVisible());
    }
    // A zone without height changes nothing.
    const double before = volume ? state.volume() : state.brightness();
    state.dragVolume(50, 0);
    state.dragBrightness(50, 0);
    QCOMPARE(volume ? state.volume() : state.brightness(), before);
    QTRY_VERIFY(!state.volumeIndicatorVisible() && !state.brightnessIndicatorVisible());
}

void TestPlayerScreen::backClosesPanelsFirst()
{
    PlayerScreenState *state =
        open(m_server->transportStreamUrl().toString(), QStringLiteral("live"),
             {entry("One", streamUrl("/stream.ts"))});
    QVERIFY(state);
    state->panels()->toggleGuide();
    state->panels()->toggleDrawer();
    QVERIFY(state->drawer()->isOpen());
    QVERIFY(!state->guide()->isOpen()); // the drawer closes the guide
    // The back arrow closes the drawer and the page stays.
    auto *back = m_window->find<QQuickItem>(QStringLiteral("backButton"));
    QVERIFY(back);
    QMetaObject::invokeMethod(back, "clicked");
    QVERIFY(!state->drawer()->isOpen());
    QVERIFY(!state->isClosed());
    // Back navigation closes the guide, then leaves.
    state->panels()->toggleGuide();
    QVERIFY(!state->panels()->requestBack());
    QVERIFY(!state->guide()->isOpen());
    QVERIFY(state->panels()->requestBack());
}

void TestPlayerScreen::offersNavigation_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<int>("initialIndex");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::addColumn<bool>("seek");
    QTest::newRow("movie without channels") << "movie" << 0 << 0 << false << false << true;
    QTest::newRow("first live entry") << "live" << 3 << 0 << false << true << false;
    QTest::newRow("middle episode") << "series" << 3 << 1 << true << true << true;
    QTest::newRow("last live entry") << "live" << 3 << 2 << true << false << false;
}

void TestPlayerScreen::offersNavigation()
{
    QFETCH(QString, contentType);
    QFETCH(int, channelCount);
    QFETCH(int, initialIndex);
    QFETCH(bool, previous);
    QFETCH(bool, next);
    QFETCH(bool, seek);
    QVariantList channels;
    for (int i = 0; i < channelCount; ++i)
        channels << entry(QStringLiteral("Entry %1").arg(i), streamUrl("/stream.ts"));
    StreamServer::Faults slow;
    slow.startDelay = 1s;
    m_server->setFaults(slow);
    QVERIFY(open(streamUrl("/stream.ts"), contentType, channels, initialIndex));
    // The row is absent while the stream opens.
    auto *row = m_window->find<QQuickItem>(QStringLiteral("navigationRow"));
    QVERIFY(!row->isVisible());
    QVERIFY(waitUntilPlaying());
    QVERIFY(row->isVisible());
    QCOMPARE(m_window->find<QQuickItem>(QStringLiteral("previousButton"))->isVisible(), previous);
    QCOMPARE(m_window->find<QQuickItem>(QStringLiteral("nextButton"))->isVisible(), next);
    QCOMPARE(m_window->find<QQuickItem>(QStringLiteral("seekBackwardButton"))->isVisible(), seek);
    QCOMPARE(m_window->find<QQuickItem>(QStringLiteral("seekForwardButton"))->isVisible(), seek);
    // An absent previous button keeps its place, so the seek buttons stay centred.
    const qreal buttonSize = m_window->root()->property("navButtonSize").toReal();
    QCOMPARE(m_window->find<QQuickItem>(QStringLiteral("previousPlace"))->width(), buttonSize);
    QCOMPARE(m_window->find<QQuickItem>(QStringLiteral("nextPlace"))->width(), buttonSize);
    // The controls hide after the delay and come back with activity.
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->controls()->isVisible(), 8000);
    m_state->handleUserActivity();
    QVERIFY(m_state->controls()->isVisible());
}

void TestPlayerScreen::offersAudioChoiceWithTwoRealTracks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("badge");
    QTest::newRow("one audio track") << "/stream.ts" << false << "";
    QTest::newRow("two audio tracks") << "/two_audio.ts" << true << "ENG";
}

void TestPlayerScreen::offersAudioChoiceWithTwoRealTracks()
{
    QFETCH(QString, path);
    QFETCH(bool, offered);
    QFETCH(QString, badge);
    QVERIFY(open(streamUrl(path)));
    QVERIFY(waitUntilPlaying());
    QTRY_VERIFY(m_state->tracks()->audioTracks().size() >= 3);
    QCOMPARE(m_state->tracks()->audioChoiceOffered(), offered);
    if (offered) {
        // The selected track is reported as the user picks one; the engine starts on "auto".
        m_state->engine()->selectAudioTrack(m_state->tracks()->audioTracks().at(2));
        QTRY_COMPARE(m_state->tracks()->audioBadge(), badge);
    }
    auto *badgeItem = m_window->find<QQuickItem>(QStringLiteral("audioBadge"));
    QCOMPARE(badgeItem->isVisible(), offered);
}

void TestPlayerScreen::liveOverlayKeepsItsPlaces_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
}

void TestPlayerScreen::liveOverlayKeepsItsPlaces()
{
    QFETCH(QString, language);
    QVariantMap withLogo = entry("Two", streamUrl("/stream.ts"));
    withLogo.insert(QStringLiteral("logo"), streamUrl("/logo.png"));
    const QVariantList channels{entry("One", streamUrl("/stream.ts")), withLogo,
                                entry("Three", streamUrl("/stream.ts"))};
    QVERIFY(open(streamUrl("/stream.ts"), QStringLiteral("live"), channels, 1,
                 {{QStringLiteral("name"), QStringLiteral("Two")},
                  {QStringLiteral("logo"), streamUrl("/logo.png")}},
                 language));
    QVERIFY(waitUntilPlaying());
    const auto sceneRect = [&](const QString &name) {
        auto *item = m_window->find<QQuickItem>(name);
        return item && item->isVisible() ? item->mapRectToScene(item->boundingRect()) : QRectF();
    };
    const QRectF logo = sceneRect(QStringLiteral("channelLogo"));
    QVERIFY(!logo.isEmpty());
    for (const QString &button : {QStringLiteral("previousButton"), QStringLiteral("nextButton")}) {
        const QRectF place = sceneRect(button);
        QVERIFY(!place.isEmpty());
        QVERIFY2(!logo.intersects(place), qPrintable(button));
    }
    // The title is there, between the back arrow and the tools, in both directions.
    auto *title = m_window->find<QQuickItem>(QStringLiteral("playerTitle"));
    QCOMPARE(title->property("text").toString(), QStringLiteral("Two"));
    QVERIFY(title->isVisible());
    QVERIFY(title->width() > 100);
    const QRectF back = sceneRect(QStringLiteral("backButton"));
    const QRectF titleRect = sceneRect(QStringLiteral("playerTitle"));
    QVERIFY(!back.intersects(titleRect));
    QCOMPARE(back.center().x() < titleRect.center().x(), language == QLatin1String("en"));
}

void TestPlayerScreen::switchesToTheNextChannel()
{
    const QVariantList channels{entry("One", streamUrl("/stream.ts"), "News"),
                                entry("Two", streamUrl("/hls/index.m3u8"), "Sports")};
    QVERIFY(open(streamUrl("/stream.ts"), QStringLiteral("live"), channels));
    QVERIFY(waitUntilPlaying());
    QPointer<MpvEngine> first = m_state->engine();
    const int generation = m_state->session()->playbackGeneration();
    QTest::keyClick(&m_window->view(), Qt::Key_Up);
    QCOMPARE(m_state->currentIndex(), 1);
    QCOMPARE(m_state->currentName(), QStringLiteral("Two"));
    QVERIFY(m_state->session()->isLoading());
    QCOMPARE(m_state->session()->playbackGeneration(), generation + 1);
    QVERIFY(waitUntilPlaying());
    QVERIFY(first.isNull());
    // Both channels are in the view history, each with its category.
    const QList<QJsonObject> recent = WatchProgressService::getRecent(QStringLiteral("live"));
    QCOMPARE(recent.size(), 2);
    QCOMPARE(recent.at(0).value("category").toString(), QStringLiteral("Sports"));
    QCOMPARE(recent.at(1).value("category").toString(), QStringLiteral("News"));
}

QVariantList TestPlayerScreen::fiveLiveChannels(const QString &path) const
{
    QVariantList channels;
    for (const char *name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo"})
        channels << entry(name, streamUrl(path + QLatin1Char('?') + QLatin1String(name)));
    return channels;
}

QQuickItem *TestPlayerScreen::drawerRow(int row) const
{
    auto *list = m_window->find<QQuickItem>(QStringLiteral("drawerList"));
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                              Q_ARG(int, row));
    return item;
}

// A property of the ToolTip attached to the named item, read as the item's own file names it.
QVariant TestPlayerScreen::attachedToolTip(const QString &objectName, const char *property) const
{
    auto *item = m_window->find<QQuickItem>(objectName);
    if (!item)
        return {};
    return QQmlProperty::read(item, QStringLiteral("ToolTip.") + QLatin1String(property),
                              qmlContext(item));
}

bool TestPlayerScreen::drawerRowIsHighlighted(int row) const
{
    auto *list = m_window->find<QQuickItem>(QStringLiteral("drawerList"));
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item),
                              Q_ARG(int, row));
    return item && item->property("highlighted").toBool();
}

// The drawer over a live page, driven by keys as a remote does: the menu key opens it on the
// playing row, three quick steps down play only the third row below while the drawer stays
// open, the loading overlay covers it while the arrows still move the highlight, and Enter on
// the playing row closes it without restarting the stream.
void TestPlayerScreen::drawerWalksTheListAndZaps()
{
    const QVariantList channels = fiveLiveChannels();
    QVERIFY(open(channels.at(1).toMap().value("url").toString(), QStringLiteral("live"), channels,
                 1, {{QStringLiteral("name"), QStringLiteral("Bravo")}}));
    QVERIFY(waitUntilPlaying());
    QTest::keyClick(&m_window->view(), Qt::Key_Menu);
    QVERIFY(m_state->drawer()->isOpen());
    auto *panel = m_window->find<QQuickItem>(QStringLiteral("drawerPanel"));
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(m_state->drawer()->selection(), 1);
    QTRY_VERIFY(drawerRowIsHighlighted(1));
    auto *list = m_window->find<QQuickItem>(QStringLiteral("drawerList"));
    QQuickItem *row = VisualTree::findNamed(list, QStringLiteral("drawerRow"));
    QVERIFY(row);
    QCOMPARE(row->height(), 48.0);
    // The navigation row gives way to the drawer.
    QVERIFY(!m_window->find<QQuickItem>(QStringLiteral("navigationRow"))->isVisible());

    // Echo opens slowly, so the loading overlay stays up while the keys walk the drawer.
    StreamServer::Faults slow;
    slow.startDelay = 3s;
    m_server->setFaults(slow);
    const int generation = m_state->session()->playbackGeneration();
    for (int press = 0; press < 3; ++press)
        QTest::keyClick(&m_window->view(), Qt::Key_Down);
    QCOMPARE(m_state->drawer()->selection(), 4);
    QCOMPARE(m_state->currentIndex(), 1);
    QTRY_COMPARE(m_state->currentIndex(), 4);
    QCOMPARE(m_state->session()->playbackGeneration(), generation + 1);
    QVERIFY(m_state->drawer()->isOpen());

    // The overlay lies over the drawer (a later sibling) and the keys still walk it.
    auto *overlay = m_window->find<QQuickItem>(QStringLiteral("loadingOverlay"));
    auto *drawer = m_window->find<QQuickItem>(QStringLiteral("channelDrawer"));
    QVERIFY(m_state->session()->isLoading() && overlay->isVisible() && drawer->isVisible());
    const QList<QQuickItem *> layers = overlay->parentItem()->childItems();
    QVERIFY(layers.indexOf(overlay) > layers.indexOf(drawer));
    QTest::keyClick(&m_window->view(), Qt::Key_Up);
    QCOMPARE(m_state->drawer()->selection(), 3);
    QTest::keyClick(&m_window->view(), Qt::Key_Down);
    QCOMPARE(m_state->drawer()->selection(), 4);
    m_server->setFaults({});
    // The slow start may cost the stream a recovery of its own; the drawer switched once.
    QVERIFY(waitUntilPlaying());
    QCOMPARE(m_state->currentIndex(), 4);
    const int playing = m_state->session()->playbackGeneration();

    // Enter on the playing row closes the drawer and keeps the stream.
    QPointer<MpvEngine> engine = m_state->engine();
    QTest::keyClick(&m_window->view(), Qt::Key_Return);
    QVERIFY(!m_state->drawer()->isOpen());
    QVERIFY(!panel->isVisible());
    QCOMPARE(m_state->session()->playbackGeneration(), playing);
    QCOMPARE(m_state->engine(), engine.data());

    // A tap on the playing row restarts it and closes the drawer.
    QTest::keyClick(&m_window->view(), Qt::Key_Menu);
    QCOMPARE(m_state->drawer()->selection(), 4);
    QTRY_VERIFY(drawerRowIsHighlighted(4));
    QQuickItem *playingRow = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, playingRow),
                              Q_ARG(int, 4));
    QVERIFY(playingRow);
    QTest::mouseClick(&m_window->view(), Qt::LeftButton, {},
                      playingRow->mapToScene({60, 24}).toPoint());
    QVERIFY(!m_state->drawer()->isOpen());
    QCOMPARE(m_state->currentIndex(), 4);
    QCOMPARE(m_state->session()->playbackGeneration(), playing + 1);
    QVERIFY(waitUntilPlaying());
}

// A click on the search icon opens the search, also while the loading overlay lies over the
// drawer; a search with no match says so; Escape closes the drawer and forgets the search.
void TestPlayerScreen::drawerSearchWithoutMatch()
{
    const QVariantList channels = fiveLiveChannels();
    QVERIFY(open(channels.at(0).toMap().value("url").toString(), QStringLiteral("live"), channels));
    QVERIFY(waitUntilPlaying());
    // A step down in the drawer switches to a channel that opens slowly.
    StreamServer::Faults slow;
    slow.startDelay = 3s;
    m_server->setFaults(slow);
    QTest::keyClick(&m_window->view(), Qt::Key_Menu);
    QVERIFY(m_state->drawer()->isOpen());
    QTest::keyClick(&m_window->view(), Qt::Key_Down);
    QCOMPARE(m_state->drawer()->selection(), 1);
    QTRY_COMPARE(m_state->currentIndex(), 1);
    QVERIFY(m_state->session()->isLoading());
    QVERIFY(m_window->find<QQuickItem>(QStringLiteral("loadingOverlay"))->isVisible());
    auto *searchButton = m_window->find<QQuickItem>(QStringLiteral("drawerSearchButton"));
    QTRY_VERIFY(searchButton->isVisible());
    const QPointF centre =
        searchButton->mapToScene(QPointF(searchButton->width() / 2, searchButton->height() / 2));
    QTest::mouseClick(&m_window->view(), Qt::LeftButton, {}, centre.toPoint());
    QVERIFY(m_state->drawer()->isSearchActive());
    auto *field = m_window->find<QQuickItem>(QStringLiteral("drawerSearchField"));
    QVERIFY(field->isVisible());
    QVERIFY(!m_window->find<QQuickItem>(QStringLiteral("drawerSearchButton"))->isVisible());
    QTRY_VERIFY(field->hasActiveFocus());
    for (QChar letter : QStringLiteral("char"))
        QTest::keyClick(&m_window->view(), letter.toLatin1());
    QCOMPARE(m_state->drawer()->searchText(), QStringLiteral("char"));
    QCOMPARE(m_state->drawer()->displayCount(), 1);
    // The list's rows take the matches in place: the one row left shows the match.
    auto *list = m_window->find<QQuickItem>(QStringLiteral("drawerList"));
    QQuickItem *match = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, match),
                              Q_ARG(int, 0));
    QVERIFY(match);
    QCOMPARE(
        VisualTree::findNamed(match, QStringLiteral("drawerRowName"))->property("text").toString(),
        QStringLiteral("Charlie"));
    // Arrows go to the field, not to the list.
    QTest::keyClick(&m_window->view(), Qt::Key_Down);
    QVERIFY(!m_state->drawer()->isAutoSwitchArmed());
    auto *empty = m_window->find<QQuickItem>(QStringLiteral("drawerEmpty"));
    QVERIFY(!empty->isVisible());
    for (QChar letter : QStringLiteral("lie!"))
        QTest::keyClick(&m_window->view(), letter.toLatin1());
    QCOMPARE(m_state->drawer()->displayCount(), 0);
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->property("text").toString(), QStringLiteral("No channels found"));
    QTest::keyClick(&m_window->view(), Qt::Key_Escape);
    QVERIFY(!m_state->drawer()->isOpen());
    QVERIFY(!m_state->isClosed());
    QCOMPARE(m_state->drawer()->searchText(), QString());
    QCOMPARE(m_state->drawer()->displayCount(), 5);
}

// A channel that fails for good while the drawer is open: the error card lies over the drawer,
// yet a click on another row still plays that row.
void TestPlayerScreen::errorCardLetsTheDrawerTakeClicks()
{
    const QVariantList channels = fiveLiveChannels();
    QVERIFY(open(channels.at(0).toMap().value("url").toString(), QStringLiteral("live"), channels));
    QVERIFY(waitUntilPlaying());
    StreamServer::Faults missing;
    missing.status = 404;
    m_server->setFaults(missing);
    QTest::keyClick(&m_window->view(), Qt::Key_Menu);
    QTest::keyClick(&m_window->view(), Qt::Key_Down);
    QTRY_COMPARE(m_state->currentIndex(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_state->session()->hasFailed(), kPlaybackTimeoutMs);
    QVERIFY(m_state->drawer()->isOpen());
    auto *card = m_window->find<QQuickItem>(QStringLiteral("errorCard"));
    auto *drawer = m_window->find<QQuickItem>(QStringLiteral("channelDrawer"));
    QVERIFY(card->isVisible() && drawer->isVisible());
    const QList<QQuickItem *> layers = card->parentItem()->childItems();
    QVERIFY(layers.indexOf(card) > layers.indexOf(drawer));
    m_window->saveScreenshot(QStringLiteral("player_error_over_drawer"));

    m_server->setFaults({});
    const int generation = m_state->session()->playbackGeneration();
    auto *list = m_window->find<QQuickItem>(QStringLiteral("drawerList"));
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 3));
    QVERIFY(row);
    QTest::mouseClick(&m_window->view(), Qt::LeftButton, {}, row->mapToScene({60, 24}).toPoint());
    QVERIFY(!m_state->drawer()->isOpen());
    QCOMPARE(m_state->currentIndex(), 3);
    QCOMPARE(m_state->session()->playbackGeneration(), generation + 1);
    QVERIFY(waitUntilPlaying());
    QVERIFY(!card->isVisible());
}

// Return in the search field lets the field go; from then on a remote's arrows and Enter walk
// the matches and play one, the search still shown.
void TestPlayerScreen::submittedSearchHandsTheKeysToTheList()
{
    const QVariantList channels = fiveLiveChannels();
    QVERIFY(open(channels.at(0).toMap().value("url").toString(), QStringLiteral("live"), channels));
    QVERIFY(waitUntilPlaying());
    QTest::keyClick(&m_window->view(), Qt::Key_Menu);
    m_state->drawer()->showSearch();
    auto *field = m_window->find<QQuickItem>(QStringLiteral("drawerSearchField"));
    QTRY_VERIFY(field->hasActiveFocus());
    for (QChar letter : QStringLiteral("ha"))
        QTest::keyClick(&m_window->view(), letter.toLatin1());
    QCOMPARE(m_state->drawer()->displayCount(), 2);
    QTest::keyClick(&m_window->view(), Qt::Key_Return);
    QTRY_VERIFY(!field->hasActiveFocus());
    QVERIFY(m_state->drawer()->isSearchActive());
    QTest::keyClick(&m_window->view(), Qt::Key_Down);
    QCOMPARE(m_state->drawer()->selection(), 1);
    QTest::keyClick(&m_window->view(), Qt::Key_Return);
    QVERIFY(!m_state->drawer()->isOpen());
    QCOMPARE(m_state->currentIndex(), 2);
    QVERIFY(waitUntilPlaying());
}

// However the drawer closes, with or without a search typed first, the page's key handler has
// the keys again: Space pauses and Up zaps.
void TestPlayerScreen::drawerHandsTheKeysBack_data()
{
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("searched");
    QTest::addColumn<QString>("language");
    for (const char *closing :
         {"Escape", "menu key", "close button", "dimming", "row tap", "back arrow"}) {
        QTest::addRow("%s", closing) << closing << false << "en";
        QTest::addRow("%s after a search", closing) << closing << true << "en";
    }
    QTest::newRow("close button after a search, ar") << "close button" << true << "ar";
    QTest::newRow("row tap after a search, ar") << "row tap" << true << "ar";
}

void TestPlayerScreen::drawerHandsTheKeysBack()
{
    QFETCH(QString, closing);
    QFETCH(bool, searched);
    QFETCH(QString, language);
    // A minute long: a six-second clip would end while a slow machine walks the drawer, and a
    // live stream that ends reconnects under an overlay that takes the pointer.
    const QVariantList channels = fiveLiveChannels(QStringLiteral("/minute.ts"));
    QVERIFY(open(channels.at(0).toMap().value("url").toString(), QStringLiteral("live"), channels,
                 0, {}, language));
    QVERIFY(waitUntilPlaying());
    QQuickWindow *window = &m_window->view();
    QTest::keyClick(window, Qt::Key_Menu);
    QVERIFY(m_state->drawer()->isOpen());
    if (searched) {
        click(QStringLiteral("drawerSearchButton"));
        auto *field = m_window->find<QQuickItem>(QStringLiteral("drawerSearchField"));
        QTRY_VERIFY(field->hasActiveFocus());
        for (QChar letter : QStringLiteral("ha"))
            QTest::keyClick(window, letter.toLatin1());
        QCOMPARE(m_state->drawer()->displayCount(), 2); // Alpha, Charlie
    }
    int expectedIndex = 0;
    if (closing == QLatin1String("Escape")) {
        QTest::keyClick(window, Qt::Key_Escape);
    } else if (closing == QLatin1String("menu key")) {
        QTest::keyClick(window, Qt::Key_Menu);
    } else if (closing == QLatin1String("close button")) {
        click(QStringLiteral("drawerCloseButton"));
    } else if (closing == QLatin1String("dimming")) {
        // Beside the panel, at the page's start side.
        const QPointF start(language == QLatin1String("ar") ? 0.9 : 0.1, 0.5);
        click(QStringLiteral("drawerDimming"), start);
    } else if (closing == QLatin1String("row tap")) {
        m_window->view().grabWindow();
        QQuickItem *row = drawerRow(1);
        QVERIFY(row);
        QTest::mouseClick(window, Qt::LeftButton, {},
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        expectedIndex = searched ? 2 : 1; // Charlie, or Bravo
    } else {
        click(QStringLiteral("backButton"));
    }
    QTRY_VERIFY(!m_state->drawer()->isOpen());
    QVERIFY(!m_state->isClosed());
    QTRY_COMPARE(m_state->currentIndex(), expectedIndex);
    QVERIFY(waitUntilPlaying());

    QTest::keyClick(window, Qt::Key_Space);
    QTRY_VERIFY(m_state->engine()->isPausedOnRequest());
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_VERIFY(!m_state->engine()->isPausedOnRequest());
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(m_state->currentIndex(), expectedIndex + 1);
    QVERIFY(waitUntilPlaying());
}

// The fit button walks the three fits, and its tooltip names the one in force.
void TestPlayerScreen::fitButtonCyclesWithItsTooltip()
{
    QVERIFY(open(streamUrl("/stream.ts")));
    QVERIFY(waitUntilPlaying());
    auto *surface = m_window->find<VideoSurface>(QStringLiteral("videoSurface"));
    QVERIFY(surface);
    const QList<std::pair<VideoSurface::Fit, QString>> cycle{
        {VideoSurface::Fit::Contain, QStringLiteral("Fit: Original")},
        {VideoSurface::Fit::Cover, QStringLiteral("Fit: Fill (crop)")},
        {VideoSurface::Fit::Fill, QStringLiteral("Fit: Stretch")},
        {VideoSurface::Fit::Contain, QStringLiteral("Fit: Original")},
    };
    for (qsizetype step = 0; step < cycle.size(); ++step) {
        if (step > 0)
            click(QStringLiteral("fitButton"));
        QCOMPARE(surface->fit(), cycle.at(step).first);
        QCOMPARE(attachedToolTip(QStringLiteral("fitButton"), "text").toString(),
                 cycle.at(step).second);
    }
}

// A pointer resting on a top-bar button shows its tooltip; once the bars have faded, no tooltip
// is left over the picture.
void TestPlayerScreen::aRestingPointerLeavesNoTooltip()
{
    // A minute long: a clip that ends would bring the bars back.
    QVERIFY(open(streamUrl("/minute.ts"), QStringLiteral("live")));
    QVERIFY(waitUntilPlaying());
    auto *button = m_window->find<QQuickItem>(QStringLiteral("diagnosticsButton"));
    QVERIFY(button);
    // The offscreen platform offers no hover by default; a desktop's pointer does.
    button->setProperty("hoverEnabled", true);
    QTest::mouseMove(
        &m_window->view(),
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    // What is drawn: the tooltip's text in the window's overlay.
    const auto tooltipShown = [this] {
        return VisualTree::find(m_window->view().contentItem(), [](QQuickItem *item) {
                   return item->isVisible() && item->opacity() > 0 &&
                          item->property("text").toString() ==
                              QLatin1String("Playback Diagnostics") &&
                          item->parentItem() &&
                          QByteArray(item->parentItem()->metaObject()->className())
                              .contains("Popup");
               }) != nullptr;
    };
    QTRY_VERIFY(tooltipShown());
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->controls()->isVisible(), 10'000);
    // The tooltip fades out with the bar, and stays gone while the pointer rests.
    QTRY_VERIFY(!tooltipShown());
    QTest::qWait(1000);
    QVERIFY(!tooltipShown());
}

// A tap inside the guide or the diagnostics panel is activity like a tap anywhere: the faded
// bars come back.
void TestPlayerScreen::tapsOnAPanelShowTheBars_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("panel");
    QTest::newRow("programme guide") << "guideButton"
                                     << "programmeGuidePanel";
    QTest::newRow("diagnostics") << "diagnosticsButton"
                                 << "diagnosticsPanel";
}

void TestPlayerScreen::tapsOnAPanelShowTheBars()
{
    QFETCH(QString, button);
    QFETCH(QString, panel);
    // A minute long: a clip that ends would bring the bars back by itself.
    QVERIFY(open(streamUrl("/minute.ts"), QStringLiteral("live")));
    QVERIFY(waitUntilPlaying());
    click(button);
    QTRY_VERIFY(m_window->find<QQuickItem>(panel)->isVisible());
    // The button armed the hide timer before the panel opened.
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->controls()->isVisible(), 10'000);
    QVERIFY(m_window->find<QQuickItem>(panel)->isVisible());
    click(panel, {0.5, 0.2});
    QVERIFY(m_state->controls()->isVisible());
    QVERIFY(m_window->find<QQuickItem>(panel)->isVisible());
}

// Enter acts on a top-bar button only while the bar shows it: once the bar has hidden, the
// walk's focus is gone and Enter pauses.
void TestPlayerScreen::confirmKeysNeverReachAHiddenButton()
{
    const QVariantList channels = fiveLiveChannels();
    QVERIFY(open(channels.at(0).toMap().value("url").toString(), QStringLiteral("live"), channels));
    QVERIFY(waitUntilPlaying());
    QQuickWindow *window = &m_window->view();
    HeaderFocus *focus = m_state->headerFocus();

    // Right focuses the guide button; Enter presses it instead of pausing.
    QTest::keyClick(window, Qt::Key_Right);
    QCOMPARE(focus->focusedButtonValue(), int(HeaderFocus::Guide));
    QVERIFY(m_state->controls()->isVisible());
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(m_state->guide()->isOpen());
    QVERIFY(!m_state->engine()->isPausedOnRequest());
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(!m_state->guide()->isOpen());
    // Up zaps and gives the keys back to the page: Enter pauses.
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(m_state->currentIndex(), 1);
    QVERIFY(!focus->isFocused());
    QVERIFY(waitUntilPlaying());
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY(m_state->engine()->isPausedOnRequest());
    QTest::keyClick(window, Qt::Key_Space);
    QTRY_VERIFY(!m_state->engine()->isPausedOnRequest());

    // Focus a button, then let the bar hide: the focus goes with it.
    QTest::keyClick(window, Qt::Key_Left);
    QCOMPARE(focus->focusedButtonValue(), int(HeaderFocus::Diagnostics));
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->controls()->isVisible(), 10'000);
    QVERIFY(!focus->isFocused());
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(m_state->controls()->isVisible());
    QTRY_VERIFY(m_state->engine()->isPausedOnRequest());
    // Holding Up zaps once.
    QTest::keyPress(window, Qt::Key_Up);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(window, &repeat);
    QTest::keyRelease(window, Qt::Key_Up);
    QCOMPARE(m_state->currentIndex(), 2);
}

void TestPlayerScreen::pausesWhenTheWindowGoesToTheBackground()
{
    QVERIFY(open(streamUrl("/stream.ts")));
    QVERIFY(waitForPosition(1.0));
    QVERIFY(m_state->isInForeground());
    m_window->view().hide();
    QTRY_VERIFY(!m_state->isInForeground());
    QVERIFY(!m_state->engine()->isPlaying());
    const double position = m_state->engine()->position();
    m_window->view().show();
    QTRY_VERIFY(m_state->isInForeground());
    // Coming back leaves the choice to the user.
    QTest::qWait(1000);
    QVERIFY(!m_state->engine()->isPlaying());
    QCOMPARE(m_state->engine()->position(), position);
    m_state->transport()->togglePause();
    QVERIFY(waitForPosition(position + 0.5));
}

void TestPlayerScreen::errorLinesWhilePausedAreNoFailure()
{
    QVERIFY(open(streamUrl("/stream.ts")));
    QVERIFY(waitUntilPlaying());
    const QPointer<MpvEngine> engine = m_state->engine();
    m_state->transport()->togglePause();
    // What libmpv prints when a hardware decoder it probes is missing.
    emit engine->errorOccurred(QStringLiteral("Could not open codec."));
    QTest::qWait(FailureDebouncer::kWindow.count() + 500);
    QCOMPARE(m_state->engine(), engine.data());
    QVERIFY(!engine->isPlaying());
    QVERIFY(m_state->session()->lastErrorText().isEmpty());
    QCOMPARE(m_stages, (QStringList{"Loading stream...", kPlaying}));
}

void TestPlayerScreen::recovers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<StreamServer::Faults>("faults");
    QTest::addColumn<QStringList>("stages");
    QTest::addColumn<QString>("userAgent");

    const QString loading = QStringLiteral("Loading stream...");
    const QString noBackoff = QStringLiteral("Reconnecting… (0/4)");
    const QString browser = QString::fromLatin1(RecoveryPolicy::kBrowserUserAgent);
    const QString fallback = QString::fromLatin1(RecoveryPolicy::kFallbackUserAgent);

    // The User-Agent stage and the last retry both read (0/4): an authentication or offline
    // failure skips the back-off.
    StreamServer::Faults forbidden;
    forbidden.status = 403;
    QTest::newRow("403: other agent, last retry, card")
        << "/stream.ts" << forbidden << QStringList{loading, noBackoff, "card: Subscription issue"}
        << fallback;
    StreamServer::Faults missing;
    missing.status = 404;
    QTest::newRow("404: channel unavailable")
        << "/stream.ts" << missing << QStringList{loading, noBackoff, "card: Channel unavailable"}
        << fallback;
    StreamServer::Faults pickyServer;
    pickyServer.rejectedUserAgent = "Chrome";
    QTest::newRow("server rejects the browser agent: plays at stage 2")
        << "/stream.ts" << pickyServer << QStringList{loading, noBackoff, kPlaying} << fallback;
    QTest::newRow("local file: never opened, channel unavailable")
        << "file:///etc/passwd" << StreamServer::Faults()
        << QStringList{loading, noBackoff, "card: Channel unavailable"} << fallback;
    QTest::newRow("audio only: one software reopen, no overlay change")
        << "/audio.ts" << StreamServer::Faults() << QStringList{loading, kPlaying} << browser;
}

void TestPlayerScreen::recovers()
{
    QFETCH(QString, path);
    QFETCH(StreamServer::Faults, faults);
    QFETCH(QStringList, stages);
    QFETCH(QString, userAgent);
    m_server->setFaults(faults);
    const bool remote = !path.contains(QLatin1String("://"));
    QVERIFY(open(remote ? streamUrl(path) : path));
    const bool endsOnCard = stages.constLast().startsWith(QLatin1String("card"));
    QTRY_VERIFY_WITH_TIMEOUT(endsOnCard ? m_state->session()->hasFailed()
                                        : m_stages.constLast() == kPlaying,
                             kPlaybackTimeoutMs);
    if (path == QLatin1String("/audio.ts")) {
        // No picture five seconds after the open: the stream starts again with software decoding.
        QTRY_VERIFY_WITH_TIMEOUT(m_state->session()->blackFrameFallbackDone(), kPlaybackTimeoutMs);
        QCOMPARE(m_state->session()->decodingOverride(), std::optional(DecodingMode::software));
        QVERIFY(waitUntilPlaying());
    }
    QVERIFY2(m_stages == stages, qPrintable(m_stages.join(QStringLiteral(" | "))));
    QCOMPARE(m_state->session()->userAgent(), userAgent);
    if (!remote) {
        QCOMPARE(m_state->engine() ? m_state->engine()->mpvProperty(QStringLiteral("path"))
                                   : QString(),
                 QString());
        return;
    }
    QCOMPARE(QString::fromUtf8(m_server->requests().constLast().header("User-Agent")), userAgent);
}

void TestPlayerScreen::backsOffTwoFourEightSixteenSeconds()
{
    QVERIFY(open(StreamServer::refusedUrl().toString()));
    QElapsedTimer clock;
    clock.start();
    QList<qint64> reopenTimes;
    MpvEngine *lastEngine = m_state->engine();
    // Ends with this function, whose locals the lambda uses.
    QObject scope;
    connect(m_state, &PlayerScreenState::engineChanged, &scope, [&] {
        if (m_state->engine() && m_state->engine() != lastEngine)
            reopenTimes << clock.elapsed();
        lastEngine = m_state->engine();
    });
    QTRY_VERIFY_WITH_TIMEOUT(m_state->session()->hasFailed(), 60000);
    QCOMPARE(m_stages, (QStringList{"Loading stream...", "Reconnecting… (1/4)",
                                    "Reconnecting… (2/4)", "Reconnecting… (3/4)",
                                    "Reconnecting… (4/4)", "card: Server unreachable"}));
    // Four back-offs, then the User-Agent stage and the last retry at once.
    QCOMPARE(reopenTimes.size(), 6);
    const QList<qint64> delays{2000, 4000, 8000, 16000};
    for (int i = 0; i < delays.size(); ++i) {
        const qint64 waited = reopenTimes.at(i) - (i == 0 ? 0 : reopenTimes.at(i - 1));
        QVERIFY2(waited >= delays.at(i) && waited < delays.at(i) + 3000,
                 qPrintable(QStringLiteral("reopen %1 after %2 ms").arg(i + 1).arg(waited)));
    }
    QVERIFY(reopenTimes.at(5) - reopenTimes.at(4) < 3000);
    QCOMPARE(m_state->session()->fallbackStage(), 3);
}

void TestPlayerScreen::playsAgainWhenTheFaultClearsWhileBackingOff()
{
    StreamServer::Faults serverError;
    serverError.status = 500;
    m_server->setFaults(serverError);
    QVERIFY(open(streamUrl("/stream.ts"), QStringLiteral("live")));
    // The first back-off is waiting (2 s) when the server recovers.
    QTRY_COMPARE_WITH_TIMEOUT(m_state->session()->retryCount(), 1, kPlaybackTimeoutMs);
    QCOMPARE(m_state->session()->lastErrorCode(), std::optional(PlaybackErrorCode::unknown));
    m_server->setFaults({});
    QVERIFY(waitUntilPlaying());
    QVERIFY(waitForPosition(1.0));
    QCOMPARE(m_state->session()->retryCount(), 0);
    QCOMPARE(m_state->session()->fallbackStage(), 0);
    QCOMPARE(m_stages, (QStringList{"Loading stream...", "Reconnecting… (1/4)", kPlaying}));
}

void TestPlayerScreen::detectsAStalledStream_data()
{
    QTest::addColumn<StreamServer::Faults>("faults");
    QTest::addColumn<bool>("audioDeviceStuck");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<PlaybackErrorCode>("code");

    // The connection stays open and a packet a second arrives: no network time-out ends it,
    // but too little comes to play.
    StreamServer::Faults trickle;
    trickle.live = true;
    trickle.stallAfterBytes = 400000;
    trickle.trickleAfterStall = true;
    QTest::newRow("source slows to a trickle: buffering time-out")
        << trickle << false << "stall: no data received from source (buffering timeout)"
        << PlaybackErrorCode::serverUnreachable;
    // A stuck audio device holds the clock: playing, not buffering, the position frozen.
    StreamServer::Faults live;
    live.live = true;
    QTest::newRow("clock stands still: third watchdog tick")
        << live << true << "stall: playback position stopped advancing"
        << PlaybackErrorCode::unknown;
}

void TestPlayerScreen::detectsAStalledStream()
{
    QFETCH(StreamServer::Faults, faults);
    QFETCH(bool, audioDeviceStuck);
    QFETCH(QString, failure);
    QFETCH(PlaybackErrorCode, code);
    m_server->setFaults(faults);
    QVERIFY(open(streamUrl("/stream.ts"), QStringLiteral("live")));
    if (audioDeviceStuck)
        m_state->engine()->setMpvProperty(QStringLiteral("ao-null-speed"), QStringLiteral("0"));
    // 12 s of buffering, or three 6 s watchdog ticks after the clock stopped.
    QTRY_COMPARE_WITH_TIMEOUT(m_state->session()->retryCount(), 1, 40000);
    QCOMPARE(m_state->session()->lastErrorText(), failure);
    QCOMPARE(m_state->session()->lastErrorCode(), std::optional(code));
    QCOMPARE(m_stages, (QStringList{"Loading stream...", kPlaying, "Reconnecting… (1/4)"}));
    if (!audioDeviceStuck)
        return;
    // The next engine's audio device runs: the stream plays again from a clean slate.
    QVERIFY(waitUntilPlaying());
    QVERIFY(waitForPosition(1.0));
    QCOMPARE(m_state->session()->retryCount(), 0);
}

void TestPlayerScreen::retryAfterTheErrorCard()
{
    StreamServer::Faults missing;
    missing.status = 404;
    m_server->setFaults(missing);
    QVERIFY(open(streamUrl("/stream.ts")));
    QTRY_VERIFY_WITH_TIMEOUT(m_state->session()->hasFailed(), kPlaybackTimeoutMs);
    QCOMPARE(m_window->find<QQuickItem>(QStringLiteral("errorTitle"))->property("text").toString(),
             QStringLiteral("Channel unavailable"));
    QVERIFY(m_window->find<QQuickItem>(QStringLiteral("errorCard"))->isVisible());
    m_server->setFaults({});
    QMetaObject::invokeMethod(m_window->find<QQuickItem>(QStringLiteral("retryButton")), "clicked");
    QVERIFY(m_state->session()->isLoading());
    QVERIFY(m_state->session()->lastErrorText().isEmpty());
    QCOMPARE(m_state->session()->userAgent(),
             QString::fromLatin1(RecoveryPolicy::kBrowserUserAgent));
    QVERIFY(waitUntilPlaying());
    QCOMPARE(m_state->session()->fallbackStage(), 0);
}

void TestPlayerScreen::retryOnAStreamThatStillFails()
{
    StreamServer::Faults missing;
    missing.status = 404;
    m_server->setFaults(missing);
    QVERIFY(open(streamUrl("/stream.ts")));
    QTRY_VERIFY_WITH_TIMEOUT(m_state->session()->hasFailed(), kPlaybackTimeoutMs);
    m_stages = {overlayStage(*m_state)};
    QMetaObject::invokeMethod(m_window->find<QQuickItem>(QStringLiteral("retryButton")), "clicked");
    // The new engine hears its own 404: straight to the other User-Agent, no back-off.
    QTRY_VERIFY_WITH_TIMEOUT(m_state->session()->hasFailed(), kPlaybackTimeoutMs);
    QCOMPARE(m_state->session()->lastErrorCode(), std::optional(PlaybackErrorCode::streamOffline));
    QVERIFY2(m_stages == (QStringList{"card: Channel unavailable", "Loading stream...",
                                      "Reconnecting… (0/4)", "card: Channel unavailable"}),
             qPrintable(m_stages.join(QStringLiteral(" | "))));
}

void TestPlayerScreen::classifiesFailuresWithoutTheAddress_data()
{
    QTest::addColumn<QString>("userInfo");
    QTest::addColumn<QString>("path");

    // 500 is no known status: whatever the address holds, the first failure backs off.
    QTest::newRow("stream id with 403 in it") << ""
                                              << "/live/u/p/14035.ts";
    QTest::newRow("401 and 404 in the path") << ""
                                             << "/401/404/stream.ts";
    QTest::newRow("Xtream credentials") << "alice:s3cret@"
                                        << "/live/alice/s3cret/14035.ts";
}

void TestPlayerScreen::classifiesFailuresWithoutTheAddress()
{
    QFETCH(QString, userInfo);
    QFETCH(QString, path);
    StreamServer::Faults serverError;
    serverError.status = 500;
    m_server->setFaults(serverError);
    QString url = streamUrl(path);
    url.insert(url.indexOf(QLatin1String("//")) + 2, userInfo);
    QVERIFY(open(url, QStringLiteral("live")));
    QTRY_COMPARE_WITH_TIMEOUT(m_state->session()->retryCount(), 1, kPlaybackTimeoutMs);
    QCOMPARE(m_state->session()->lastErrorCode(), std::optional(PlaybackErrorCode::unknown));
    QVERIFY(m_state->session()->lastErrorText().contains(QLatin1String("500")));
    for (const QString &secret : {QStringLiteral("s3cret"), QStringLiteral("14035"), path})
        QVERIFY2(!m_state->session()->lastErrorText().contains(secret),
                 qPrintable(m_state->session()->lastErrorText()));
}

void TestPlayerScreen::positionReportsAnnounceNoStateChange()
{
    QVERIFY(open(streamUrl("/stream.ts")));
    QVERIFY(waitUntilPlaying());
    QSignalSpy announced(m_state->session(), &PlaybackSession::stateChanged);
    const double position = m_state->engine()->position();
    QVERIFY(waitForPosition(position + 1.5));
    QCOMPARE(announced.size(), 0);
}

void TestPlayerScreen::adoptsARunningEngine_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("already playing: no overlay, watchdog at once") << "playing";
    QTest::newRow("still opening: overlay until it plays") << "opening";
    QTest::newRow("failed: opened again by the page") << "failed";
}

void TestPlayerScreen::adoptsARunningEngine()
{
    QFETCH(QString, before);
    const bool playingBefore = before == QLatin1String("playing");
    const bool failedBefore = before == QLatin1String("failed");
    StreamServer::Faults fault;
    if (before == QLatin1String("opening"))
        fault.startDelay = 2s;
    if (failedBefore)
        fault.status = 503;
    m_server->setFaults(fault);
    // What the live preview hands over: an engine on its stream and the surface drawing it.
    auto *engine = new MpvEngine(PlaybackTuning::bufferBytes(StreamMode::balanced));
    QPointer<MpvEngine> adopted = engine;
    auto *preview = new VideoSurface;
    preview->setEngine(engine);
    // A minute long: the six-second clip can reach its end while a slow machine builds the page.
    const QString url = streamUrl("/minute.ts");
    engine->open(url, {});
    if (playingBefore)
        QTRY_VERIFY_WITH_TIMEOUT(engine->position() > 0.5, kPlaybackTimeoutMs);
    if (failedBefore) {
        // The preview's open failed and its engine reports nothing more; the source is back.
        QTRY_VERIFY_WITH_TIMEOUT(!engine->isPlaying(), kPlaybackTimeoutMs);
        m_server->setFaults({});
    }
    QVERIFY(open(url, QStringLiteral("live"), {}, 0,
                 {{QStringLiteral("existingPlayer"), QVariant::fromValue(engine)},
                  {QStringLiteral("existingController"), QVariant::fromValue(preview)}}));
    QVERIFY(!preview->engine());
    if (failedBefore) {
        // Not left on the loading overlay: the page opens the stream with an engine of its own.
        QVERIFY(m_state->session()->isLoading());
        QVERIFY(waitUntilPlaying());
        // Released and gone (a new engine may take its address, so only the guard tells).
        QVERIFY(adopted.isNull());
        QCOMPARE(m_server->requests().constLast().header("User-Agent"),
                 QByteArray(RecoveryPolicy::kBrowserUserAgent));
        delete preview;
        return;
    }
    QCOMPARE(m_state->engine(), engine);
    QVERIFY(engine->parent() == m_state->session());
    QVERIFY(!preview->engine());
    QCOMPARE(m_state->session()->isLoading(), !playingBefore);
    QCOMPARE(m_state->hasActiveTimer(), true);
    QVERIFY(waitUntilPlaying());
    QVERIFY(waitForPosition(engine->position() + 1.0));
    // The stream is not opened again: the page would send its browser User-Agent.
    for (const StreamServer::Request &request : m_server->requests())
        QVERIFY(request.header("User-Agent") != QByteArray(RecoveryPolicy::kBrowserUserAgent));
    delete preview;
    // The page owns the engine: leaving it releases the adopted one too.
    closePage();
    QVERIFY(adopted.isNull());
}

void TestPlayerScreen::subtitlesTurnedOffAtOpen()
{
    PlayerSettingsService::setSubtitlesEnabled(false);
    QVERIFY(open(streamUrl("/two_audio.ts")));
    QVERIFY(waitUntilPlaying());
    QTRY_COMPARE(m_state->engine()->mpvProperty(QStringLiteral("sid")), QStringLiteral("no"));
    QCOMPARE(m_state->engine()->currentSubtitleTrack(), MediaTrack::none());
    QVERIFY(!m_state->tracks()->subtitleVisible());
    QVERIFY(!m_window->find<QQuickItem>(QStringLiteral("subtitleText"))->isVisible());
}

void TestPlayerScreen::closingDuringAnOpenLeavesNothingRunning()
{
    StreamServer::Faults slow;
    slow.startDelay = 3s;
    m_server->setFaults(slow);
    QVERIFY(open(streamUrl("/stream.ts")));
    QPointer<MpvEngine> engine = m_state->engine();
    QVERIFY(engine);
    QVERIFY(m_state->session()->isLoading());
    // What the navigator does when the page is popped.
    m_state->close();
    QVERIFY(!m_state->hasActiveTimer());
    QVERIFY(!m_state->engine());
    QTRY_VERIFY(engine.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), kPlaybackTimeoutMs);
    // Nothing comes back once the server answers.
    QTest::qWait(3500);
    QVERIFY(!m_state->engine());
    QVERIFY(!m_state->hasActiveTimer());
    QCOMPARE(libmpvThreads(), QStringList());
}

void TestPlayerScreen::earlyPositionSavesNothing()
{
    const QString url = streamUrl("/long.mkv");
    QVERIFY(open(url));
    QVERIFY(waitUntilPlaying());
    QTRY_COMPARE(m_state->engine()->duration(), kLongMovieSeconds);
    m_state->engine()->seek(25);
    QVERIFY(waitForPosition(25));
    m_state->saveProgressNow();
    closePage();
    // 25 s of 100 minutes is below the share worth resuming: reopening starts at the beginning.
    QCOMPARE(WatchProgressService::getProgress(url), std::nullopt);
    QVERIFY(open(url));
    QVERIFY(waitUntilPlaying());
    QTest::qWait(500);
    QVERIFY(m_state->controls()->message().isEmpty());
    QVERIFY(m_state->engine()->position() < 5);
}

void TestPlayerScreen::resumesWhereTheMovieWasLeft()
{
    const QString url = streamUrl("/long.mkv");
    QVERIFY(open(url));
    QVERIFY(waitUntilPlaying());
    QTRY_COMPARE(m_state->engine()->duration(), kLongMovieSeconds);
    m_state->engine()->seek(2995);
    QVERIFY(waitForPosition(2995));
    // Leaving the page saves where it was.
    closePage();
    const auto saved = WatchProgressService::getProgress(url);
    QVERIFY(saved && *saved >= 2995s && *saved < 3005s);

    QVERIFY(open(url));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_state->controls()->message().startsWith(QLatin1String("Resumed from 49:5")) ||
            m_state->controls()->message().startsWith(QLatin1String("Resumed from 50:0")),
        kPlaybackTimeoutMs);
    QCOMPARE(m_state->controls()->message(),
             QStringLiteral("Resumed from ") +
                 m_state->transport()->formatDuration(double(saved->count())));
    QCOMPARE(
        m_window->find<QQuickItem>(QStringLiteral("playerMessage"))->property("text").toString(),
        m_state->controls()->message());
    QVERIFY(waitForPosition(double(saved->count())));
    // The message goes after two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(m_state->controls()->message().isEmpty(), 4000);
}

void TestPlayerScreen::quittingSavesFirst()
{
    const QString url = streamUrl("/long.mkv");
    QVERIFY(open(url));
    QVERIFY(waitUntilPlaying());
    QTRY_COMPARE(m_state->engine()->duration(), kLongMovieSeconds);
    m_state->engine()->seek(3000);
    QVERIFY(waitForPosition(3000));
    bool exited = false;
    ApplicationExitRequests::instance().setExitAction([&] {
        // By now the position is stored and the engine is gone.
        exited = WatchProgressService::getProgress(url).has_value() && !m_state->engine() &&
                 libmpvThreads().isEmpty();
    });
    QEvent quit(QEvent::Quit);
    QVERIFY(QCoreApplication::sendEvent(QCoreApplication::instance(), &quit));
    QTRY_VERIFY_WITH_TIMEOUT(exited, kPlaybackTimeoutMs);
    ApplicationExitRequests::instance().setExitAction({});
    QVERIFY(*WatchProgressService::getProgress(url) >= 3000s);
}

void TestPlayerScreen::quittingDuringABackOffOpensNothing()
{
    QVERIFY(open(StreamServer::refusedUrl().toString(), QStringLiteral("live")));
    // The first back-off (2 s) is waiting when the application is asked to quit.
    QTRY_COMPARE_WITH_TIMEOUT(m_state->session()->retryCount(), 1, kPlaybackTimeoutMs);
    bool exited = false;
    ApplicationExitRequests::instance().setExitAction([&] { exited = true; });
    QEvent quit(QEvent::Quit);
    QVERIFY(QCoreApplication::sendEvent(QCoreApplication::instance(), &quit));
    QTRY_VERIFY_WITH_TIMEOUT(exited, kPlaybackTimeoutMs);
    ApplicationExitRequests::instance().setExitAction({});
    QVERIFY(!m_state->hasActiveTimer());
    // Longer than the back-off that was pending: no engine comes back.
    QTest::qWait(RecoveryPolicy::kBackoffSeconds.front().count() * 1000 + 1000);
    QVERIFY(!m_state->engine());
    QCOMPARE(libmpvThreads(), QStringList());
}

void TestPlayerScreen::savesAnEpisodeAsASeriesEntry()
{
    const QString url = streamUrl("/long.mkv");
    QVERIFY(open(url, QStringLiteral("series"),
                 {entry("Episode 1", streamUrl("/stream.ts")), entry("Episode 2", url)}, 1));
    QVERIFY(waitUntilPlaying());
    QTRY_COMPARE(m_state->engine()->duration(), kLongMovieSeconds);
    m_state->engine()->seek(2995);
    QVERIFY(waitForPosition(2995));
    closePage();
    const QList<QJsonObject> series = WatchProgressService::getRecent(QStringLiteral("series"));
    QCOMPARE(series.size(), 1);
    QCOMPARE(series.first().value("url").toString(), url);
    QCOMPARE(series.first().value("playlistId").toInteger(), 7);
    QVERIFY(WatchProgressService::getRecent(QStringLiteral("movie")).isEmpty());
    QVERIFY(*WatchProgressService::getProgress(url) >= 2995s);
}

void TestPlayerScreen::click(const QString &objectName, QPointF share)
{
    // A user clicks what a frame shows: the layouts that changed are polished first (a field
    // just shown still has its old place until then).
    m_window->view().grabWindow();
    auto *item = m_window->find<QQuickItem>(objectName);
    QVERIFY2(item && item->isVisible(), qPrintable(objectName));
    const QPointF inside(item->width() * share.x(), item->height() * share.y());
    QTest::mouseClick(&m_window->view(), Qt::LeftButton, {}, item->mapToScene(inside).toPoint());
}

void TestPlayerScreen::pausesAndResumesWithThePointer_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("language");
    QTest::newRow("movie") << "/long.mkv"
                           << "movie"
                           << "en";
    QTest::newRow("live channel, en") << "/stream.ts"
                                      << "live"
                                      << "en";
    QTest::newRow("live channel, ar") << "/stream.ts"
                                      << "live"
                                      << "ar";
}

void TestPlayerScreen::pausesAndResumesWithThePointer()
{
    QFETCH(QString, path);
    QFETCH(QString, contentType);
    QFETCH(QString, language);
    const QVariantList channels{entry("One", streamUrl(path), "News"),
                                entry("Two", streamUrl(path), "News")};
    QVERIFY(open(streamUrl(path), contentType,
                 contentType == QLatin1String("live") ? channels : QVariantList{}, 0, {},
                 language));
    QVERIFY(waitUntilPlaying());
    QVERIFY(waitForPosition(1.0));
    auto *pauseSymbol = m_window->find<QQuickItem>(QStringLiteral("pauseSymbol"));
    QVERIFY(!pauseSymbol->isVisible());
    click(QStringLiteral("playPauseButton"));
    QTRY_VERIFY(!m_state->engine()->isPlaying());
    QTRY_VERIFY(pauseSymbol->isVisible());
    QCOMPARE(m_window->find<QQuickItem>(QStringLiteral("playPauseButton"))
                 ->property("iconName")
                 .toString(),
             QStringLiteral("play_arrow"));
    const double position = m_state->engine()->position();
    click(QStringLiteral("playPauseButton"));
    QVERIFY(waitForPosition(position + 1.0));
    QVERIFY(!pauseSymbol->isVisible());
}

void TestPlayerScreen::seeksByTheBar_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("clickedShare");
    QTest::addColumn<double>("target");
    QTest::newRow("en: a quarter from the left") << "en" << 0.25 << 0.25 * kLongMovieSeconds;
    // Mirrored: the bar starts at the right.
    QTest::newRow("ar: a quarter from the left") << "ar" << 0.25 << 0.75 * kLongMovieSeconds;
}

void TestPlayerScreen::seeksByTheBar()
{
    QFETCH(QString, language);
    QFETCH(double, clickedShare);
    QFETCH(double, target);
    QVERIFY(open(streamUrl("/long.mkv"), QStringLiteral("movie"), {}, 0, {}, language));
    QVERIFY(waitUntilPlaying());
    QTRY_COMPARE(m_state->engine()->duration(), kLongMovieSeconds);
    auto *bar = m_window->find<QQuickItem>(QStringLiteral("seekBar"));
    QTRY_VERIFY(bar->isVisible());
    // The handle's groove is inset by the padding on both sides.
    const double padding = bar->property("leftPadding").toDouble();
    const double groove = bar->width() - 2 * padding;
    click(QStringLiteral("seekBar"), {(padding + groove * clickedShare) / bar->width(), 0.5});
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(m_state->engine()->position() - target) < 60,
                             kPlaybackTimeoutMs);
    QTRY_COMPARE(m_window->find<QQuickItem>(QStringLiteral("positionText"))
                     ->property("text")
                     .toString()
                     .left(2),
                 m_state->transport()->formatDuration(m_state->engine()->position()).left(2));
}

void TestPlayerScreen::switchesFullScreen()
{
    QVERIFY(open(streamUrl("/long.mkv")));
    QVERIFY(waitUntilPlaying());
    QQuickView &window = m_window->view();
    const QWindow::Visibility before = window.visibility();
    QVERIFY(before != QWindow::FullScreen);
    click(QStringLiteral("fullScreenButton"));
    QTRY_COMPARE(window.visibility(), QWindow::FullScreen);
    click(QStringLiteral("fullScreenButton"));
    QTRY_COMPARE(window.visibility(), before);
    // F11 and a double click on the picture do the same.
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_COMPARE(window.visibility(), QWindow::FullScreen);
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_COMPARE(window.visibility(), before);
    auto *zone = m_window->find<QQuickItem>(QStringLiteral("volumeZone"));
    QTest::mouseDClick(&window, Qt::LeftButton, {},
                       zone->mapToScene(QPointF(zone->width() / 2, zone->height() / 2)).toPoint());
    QTRY_COMPARE(window.visibility(), QWindow::FullScreen);
    // Escape leaves full screen first, and the page stays.
    QTest::keyClick(&window, Qt::Key_Escape);
    QTRY_COMPARE(window.visibility(), before);
    QVERIFY(!m_state->isClosed());
    QVERIFY(m_state->engine());
}

void TestPlayerScreen::liveWithoutDurationHasNoSeekBar()
{
    StreamServer::Faults live;
    live.live = true;
    m_server->setFaults(live);
    QVERIFY(open(streamUrl("/stream.ts"), QStringLiteral("live")));
    QVERIFY(waitUntilPlaying());
    QVERIFY(waitForPosition(1.0));
    QVERIFY(!m_window->find<QQuickItem>(QStringLiteral("seekBar"))->isVisible());
    QVERIFY(!m_window->find<QQuickItem>(QStringLiteral("positionText"))->isVisible());
    QVERIFY(m_window->find<QQuickItem>(QStringLiteral("fullScreenButton"))->isVisible());
    QVERIFY(m_window->find<QQuickItem>(QStringLiteral("playPauseButton"))->isVisible());
}

void TestPlayerScreen::endOfAMovieShowsTheControls()
{
    QVERIFY(open(streamUrl("/stream.ts")));
    QVERIFY(waitUntilPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(m_state->engine()->isEndOfFile(), kPlaybackTimeoutMs);
    QTRY_VERIFY(m_state->controls()->hasEnded());
    // Longer than the hide delay: the controls stay, the position reads as the duration.
    QTest::qWait(OverlayControls::kControlsHideDelay.count() + 500);
    QVERIFY(m_state->controls()->isVisible());
    QVERIFY(m_window->find<QQuickItem>(QStringLiteral("navigationRow"))->isVisible());
    const QString duration =
        m_window->find<QQuickItem>(QStringLiteral("durationText"))->property("text").toString();
    QCOMPARE(
        m_window->find<QQuickItem>(QStringLiteral("positionText"))->property("text").toString(),
        duration);
    QCOMPARE(m_window->find<QQuickItem>(QStringLiteral("playPauseButton"))
                 ->property("iconName")
                 .toString(),
             QStringLiteral("replay"));
}

void TestPlayerScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
}

void TestPlayerScreen::screenshots()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("Screenshots of video come from the OpenGL run under Xvfb");
    QFETCH(QString, language);
    const auto load = [&](const QString &url, const QString &contentType) {
        m_window.reset();
        m_window = std::make_unique<QmlTestWindow>();
        m_window->locale()->setLocale(language);
        const QVariantList channels{entry("News 24", streamUrl("/stream.ts")),
                                    entry("Movie Night", url),
                                    entry("Sports", streamUrl("/stream.ts"))};
        QVERIFY(m_window->load(QStringLiteral("PlayerScreen"), {{"name", "Movie Night"},
                                                                {"url", url},
                                                                {"playlistId", 7},
                                                                {"contentType", contentType},
                                                                {"channels", channels},
                                                                {"initialIndex", 1},
                                                                {"logo", QVariant()}}));
        m_state = m_window->root()->property("screenState").value<PlayerScreenState *>();
        recordStages();
    };

    load(streamUrl("/stream.ts"), QStringLiteral("movie"));
    QVERIFY(waitUntilPlaying());
    auto *surface = m_window->find<VideoSurface>(QStringLiteral("videoSurface"));
    QTRY_VERIFY_WITH_TIMEOUT(surface->isFrameShown(), kPlaybackTimeoutMs);
    QTest::qWait(500);
    m_state->handleUserActivity();
    m_window->saveScreenshot(QStringLiteral("player_playing_") + language);
    closePage();

    // A movie paused with its transport controls up.
    load(streamUrl("/long.mkv"), QStringLiteral("movie"));
    QVERIFY(waitUntilPlaying());
    QTRY_COMPARE(m_state->engine()->duration(), kLongMovieSeconds);
    m_state->engine()->seek(2995);
    QVERIFY(waitForPosition(2995));
    m_state->transport()->togglePause();
    QTRY_VERIFY(m_state->controls()->isPausedByUser());
    m_state->handleUserActivity();
    QTest::qWait(500);
    m_window->saveScreenshot(QStringLiteral("player_movie_controls_") + language);
    closePage();

    StreamServer::Faults slow;
    slow.startDelay = 5s;
    m_server->setFaults(slow);
    load(streamUrl("/stream.ts"), QStringLiteral("live"));
    QVERIFY(m_state->session()->isLoading());
    m_window->saveScreenshot(QStringLiteral("player_loading_") + language);
    closePage();

    m_server->setFaults({});
    load(StreamServer::refusedUrl().toString(), QStringLiteral("live"));
    QTRY_VERIFY_WITH_TIMEOUT(m_state->session()->retryCount() == 2, kPlaybackTimeoutMs);
    m_window->saveScreenshot(QStringLiteral("player_reconnecting_") + language);
    closePage();

    StreamServer::Faults missing;
    missing.status = 404;
    m_server->setFaults(missing);
    load(streamUrl("/stream.ts"), QStringLiteral("movie"));
    QTRY_VERIFY_WITH_TIMEOUT(m_state->session()->hasFailed(), kPlaybackTimeoutMs);
    m_window->saveScreenshot(QStringLiteral("player_error_") + language);
}

int main(int argc, char **argv)
{
    // libmpv draws through OpenGL where the platform has it; chosen before any window exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TestPlayerScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_player_screen.moc"
