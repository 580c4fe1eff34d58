#include "channel_reply_generator.h"
#include "event_loop_stall_probe.h"
#include "player/mpv_engine.h"
#include "player/video_surface.h"
#include "screens/browser/playlist_screen_state.h"
#include "screens/browser/tab_index_cache.h"
#include "screens/player/player_screen_state.h"
#include "services/api_service.h"
#include "support/qml_test_window.h"
#include "support/stream_server_thread.h"
#include "support/test_profile.h"
#include "support/visual_tree.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <malloc.h>

// Every redraw input of the playlist browser on generated catalogues: tab switch, category
// choice, one search keystroke (1 to 4 characters), sort change and the rows of one more
// screen of the movie grid; in a window wider than high (categories and items side by side)
// the tab switch, the category choice and the click on a live row that opens its preview on
// the one reused engine (its first round makes the engine); plus the time until the indexes are
// built and shown, the longest the event loop stalled meanwhile and the heap they take. Then, in
// the browser page as the application shows it, with four live channels on a loopback stream
// server added to the largest catalogue: the time from a click on a row to the preview's first
// frame against the time from Return on that row to the player's. Draws through OpenGL, so run
// it under an X server (scripts/with-test-session); the argument "first-frame" measures the
// first frames alone. Prints one JSON line.

namespace {

constexpr int kSizes[] = {50'000, 200'000};
constexpr int kRounds = 25;
// One screen of a 1280 × 720 window: 12 columns of 98-wide tiles, 4 rows.
constexpr int kTilesPerScreen = 48;
const QStringList kSortOrders{"name_asc", "added_desc", "added_asc", "default"};

struct Figures
{
    double medianMs = 0;
    double worstMs = 0;
};

Figures measure(int rounds, const std::function<void(int)> &work)
{
    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work(round);
        times << static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.constLast()};
}

size_t heapInUse()
{
    malloc_trim(0);
    // Blocks of a few megabytes and more are mapped on their own and counted apart.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

ChannelSelection channelsOf(int entries)
{
    const std::optional<SharedCatalog> catalog =
        ApiService::readChannels(ChannelReplyGenerator::generate(entries), "application/json");
    if (!catalog)
        qFatal("generated reply was not accepted");
    return ChannelSelection(*catalog);
}

// The category names of the tab, largest first, so the choices include the heavy ones.
QStringList categoriesOf(PlaylistScreenState &state)
{
    CategoryListModel *model = state.categoryModel();
    QList<std::pair<int, QString>> folders;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        if (!model->data(index, CategoryListModel::PinnedRole).toBool())
            folders.append({-model->data(index, CategoryListModel::CountRole).toInt(),
                            model->data(index, CategoryListModel::KeyRole).toString()});
    }
    std::sort(folders.begin(), folders.end());
    QStringList names{QString::fromLatin1(PlaylistScreenState::kAll)};
    for (const auto &folder : folders)
        names << folder.second;
    return names;
}

QString json(const char *name, const Figures &figures)
{
    return QStringLiteral("\"%1\":{\"median_ms\":%2,\"worst_ms\":%3}")
        .arg(QLatin1String(name))
        .arg(figures.medianMs, 0, 'f', 3)
        .arg(figures.worstMs, 0, 'f', 3);
}

struct IndexBuild
{
    double untilShownMs = 0;
    double longestStallMs = 0;
};

// setChannels until the indexes are shown, with the event loop running meanwhile, and the
// longest the loop stalled.
IndexBuild buildIndexes(PlaylistScreenState &state, const ChannelSelection &channels)
{
    EventLoopStallProbe probe;
    QElapsedTimer build;
    build.start();
    probe.start();
    state.setChannels(channels);
    while (state.indexing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double untilShownMs = static_cast<double>(build.nsecsElapsed()) / 1e6;
    probe.stop();
    return {untilShownMs, probe.longestMs()};
}

QString runSize(int entries)
{
    const ChannelSelection channels = channelsOf(entries);
    PlaylistScreenState state;
    state.setPlaylistId(1);
    state.setContentType(QStringLiteral("live"));
    state.start();

    // The indexes of the size measured before stay cached until another catalogue is indexed;
    // dropped here, so that their release does not count against this size.
    TabIndexCache::prepare(ChannelCatalog::empty());
    const size_t before = heapInUse();
    const IndexBuild build = buildIndexes(state, channels);
    // Signed: memory the allocator hands back meanwhile can make the difference negative.
    const double indexBytesPerEntry = (double(heapInUse()) - double(before)) / entries;

    const QStringList tabs{"live", "movie", "series"};
    const Figures tabSwitch =
        measure(kRounds, [&](int round) { state.selectTab(tabs.at(round % tabs.size())); });

    state.selectTab(QStringLiteral("live"));
    const QStringList categories = categoriesOf(state);
    const Figures category = measure(kRounds, [&](int round) {
        state.goBackNav();
        state.chooseCategory(categories.at(round % std::min<qsizetype>(categories.size(), 6)));
    });

    state.goBackNav();
    state.setViewSize(QSizeF(1280, 720));
    const Figures sideBySideTab =
        measure(kRounds, [&](int round) { state.selectTab(tabs.at(round % tabs.size())); });
    state.selectTab(QStringLiteral("live"));
    const Figures sideBySideCategory = measure(kRounds, [&](int round) {
        state.chooseCategory(categories.at(round % std::min<qsizetype>(categories.size(), 6)));
    });
    state.chooseCategory(QString::fromLatin1(PlaylistScreenState::kAll));
    const Figures previewOpen = measure(kRounds, [&](int round) { state.clickItem(round); });
    state.setViewSize(QSizeF());

    // Keystrokes of queries taken from real names, one to four characters long.
    QStringList queries;
    for (const ChannelEntry &entry : state.getActiveTabChannels().mid(0, 400))
        if (const QString name = entry.value("name").toString();
            name.size() >= 8 && queries.size() < 8)
            queries << name.mid(2, 4);
    state.goBackNav();
    state.toggleSearch();
    QList<double> keystrokes;
    for (int round = 0; round < kRounds; ++round) {
        const QString &query = queries.at(round % queries.size());
        for (int length = 1; length <= 4; ++length) {
            QElapsedTimer timer;
            timer.start();
            state.setSearchText(query.left(length));
            keystrokes << static_cast<double>(timer.nsecsElapsed()) / 1e6;
        }
        state.setSearchText(QString());
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    const Figures search{keystrokes.at(keystrokes.size() / 2), keystrokes.constLast()};
    state.clearSearch();

    state.chooseCategory(QString::fromLatin1(PlaylistScreenState::kAll));
    const Figures sort = measure(kRounds, [&](int round) {
        state.chooseSortOrder(kSortOrders.at(round % kSortOrders.size()));
    });

    state.selectTab(QStringLiteral("movie"));
    state.chooseCategory(QString::fromLatin1(PlaylistScreenState::kAll));
    EntryListModel *grid = state.itemsModel();
    const QList<int> roles = grid->roleNames().keys();
    const Figures scroll = measure(kRounds, [&](int round) {
        const int first =
            (round * kTilesPerScreen) % std::max(1, grid->rowCount() - kTilesPerScreen);
        for (int row = first; row < first + kTilesPerScreen && row < grid->rowCount(); ++row)
            for (int role : roles)
                grid->data(grid->index(row), role);
    });

    return QStringLiteral("\"%1\":{\"index_build_ms\":%2,\"index_ui_longest_stall_ms\":%3,"
                          "\"index_bytes_per_entry\":%4,%5,%6,%7,%8,%9,%10,%11,%12}")
        .arg(entries)
        .arg(build.untilShownMs, 0, 'f', 1)
        .arg(build.longestStallMs, 0, 'f', 1)
        .arg(indexBytesPerEntry, 0, 'f', 1)
        .arg(json("tab_switch", tabSwitch), json("category_choice", category),
             json("search_keystroke", search), json("sort_change", sort),
             json("grid_scroll_screen", scroll), json("side_by_side_tab_switch", sideBySideTab),
             json("side_by_side_category_choice", sideBySideCategory),
             json("preview_open", previewOpen));
}

constexpr int kFrameRounds = 9;
constexpr int kFrameTimeoutMs = 30000;
constexpr int kLoopbackChannels = 4;
constexpr int kSettleMs = 300;
const QString kLoopbackCategory = QStringLiteral("Loopback");
const QStringList kStreamPaths{QStringLiteral("/zap_a.ts"), QStringLiteral("/zap_b.ts")};

// The browser page on a navigator, as the application pushes it.
constexpr char kNavigatorQml[] = R"(import QtQuick
import QtQuick.Controls
import Tavrin

Item {
    id: root
    required property var inputs
    readonly property alias navigator: stack
    StackView {
        id: stack
        anchors.fill: parent
        focus: true
        Component.onCompleted: stack.push(Qt.resolvedUrl("qrc:/qt/qml/Tavrin/qml/PlaylistScreen.qml"), root.inputs)
    }
}
)";

bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > kFrameTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// The generated catalogue with a first category of live channels on the loopback server.
ChannelSelection withLoopbackChannels(int entries, const StreamServerThread &server)
{
    QByteArray reply = ChannelReplyGenerator::generate(entries);
    QByteArray added;
    for (int i = 0; i < kLoopbackChannels; ++i) {
        const QJsonObject channel{
            {QStringLiteral("name"), QStringLiteral("Loopback %1").arg(i)},
            {QStringLiteral("contentType"), QStringLiteral("live")},
            {QStringLiteral("category"), kLoopbackCategory},
            {QStringLiteral("url"),
             server.url(kStreamPaths.at(i % kStreamPaths.size())).toString()}};
        added += QJsonDocument(channel).toJson(QJsonDocument::Compact) + ',';
    }
    const QByteArray list = "\"channels\":[";
    reply.insert(reply.indexOf(list) + list.size(), added);
    const std::optional<SharedCatalog> catalog =
        ApiService::readChannels(reply, "application/json");
    if (!catalog)
        qFatal("the reply with the loopback channels was not accepted");
    return ChannelSelection(*catalog);
}

struct FirstFrames
{
    // The first preview of the process: libmpv's and the video output's first start.
    double coldPreviewMs = 0;
    Figures preview;
    // Return until the player's page is on the navigator: the preview's engine gone first.
    Figures playerPage;
    Figures player;
};

// In the side-by-side browser on the loopback category: a click on a row until the preview's
// surface shows its first frame, then Return on that row (it has the keys after the click)
// until the player's does; Escape and the player's engine gone before the next round.
// Every preview makes its engine anew: the preview gives its engine up before the player
// makes its own.
class FrameBench
{
public:
    explicit FrameBench(const ChannelSelection &channels)
    {
        QFile harness(m_files.filePath(QStringLiteral("Navigator.qml")));
        if (!harness.open(QIODevice::WriteOnly) || harness.write(kNavigatorQml) < 0)
            qFatal("cannot write the harness");
        harness.close();
        m_window.view().setInitialProperties(
            {{QStringLiteral("inputs"),
              QVariantMap{{QStringLiteral("playlistId"), 1},
                          {QStringLiteral("playlistName"), QStringLiteral("Large")},
                          {QStringLiteral("contentType"), QStringLiteral("live")},
                          {QStringLiteral("channels"), QVariant::fromValue(channels)}}}});
        m_window.view().setSource(QUrl::fromLocalFile(harness.fileName()));
        m_window.view().resize(1280, 720);
        m_window.view().show();
        if (!QTest::qWaitForWindowExposed(&m_window.view()))
            qFatal("the window was not shown");
        QQuickItem *page = currentPage();
        m_browser = page ? page->findChild<PlaylistScreenState *>() : nullptr;
        if (!m_browser || !runUntil([this] { return !m_browser->indexing(); }))
            qFatal("the browser did not index the catalogue");
        m_browser->chooseCategory(kLoopbackCategory);
        m_surface = page->findChild<VideoSurface *>(QStringLiteral("previewSurface"));
        if (!m_surface || !runUntil([this] { return row(kLoopbackChannels - 1); }))
            qFatal("the loopback channels are not shown");
    }

    FirstFrames measure()
    {
        QList<double> preview;
        QList<double> playerPage;
        QList<double> player;
        double coldPreview = 0;
        // Round 0 warms up: the process's first engine and video output, not counted.
        for (int round = 0; round <= kFrameRounds; ++round) {
            settle();
            QQuickItem *clicked = row(round % kLoopbackChannels);
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(
                &m_window.view(), Qt::LeftButton, {},
                clicked->mapToScene({clicked->width() / 2, clicked->height() / 2}).toPoint());
            if (!runUntil([this] { return previewShown(); }))
                qFatal("the preview showed no frame");
            if (round == 0)
                coldPreview = msSince(clock);
            else
                preview << msSince(clock);

            settle();
            double pageMs = 0;
            QPointer<PlayerScreenState> opened;
            clock.start();
            QTest::keyClick(&m_window.view(), Qt::Key_Return);
            const bool shown = runUntil([&] {
                if (pageMs == 0 && currentPage()->objectName() == QLatin1String("playerScreen"))
                    pageMs = msSince(clock);
                return playerShown(opened);
            });
            if (!shown)
                qFatal("the player showed no frame");
            if (round > 0) {
                player << msSince(clock);
                playerPage << pageMs;
            }

            settle();
            const QPointer<MpvEngine> engine = opened->engine();
            QTest::keyClick(&m_window.view(), Qt::Key_Escape);
            if (!runUntil([&] {
                    return engine.isNull() &&
                           currentPage()->objectName() == QLatin1String("playlistScreen");
                }))
                qFatal("the player did not close");
        }
        return {coldPreview, summarise(preview), summarise(playerPage), summarise(player)};
    }

private:
    static double msSince(const QElapsedTimer &clock)
    {
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }

    static Figures summarise(QList<double> times)
    {
        std::sort(times.begin(), times.end());
        return {times.at(times.size() / 2), times.constLast()};
    }

    // Every input comes to a page at rest: its transition over, its first frames drawn.
    void settle()
    {
        QObject *navigator = m_window.root()->property("navigator").value<QObject *>();
        if (!runUntil([navigator] { return !navigator->property("busy").toBool(); }))
            qFatal("the pages did not come to rest");
        QTest::qWait(kSettleMs);
    }

    QQuickItem *currentPage() const
    {
        QObject *navigator = m_window.root()->property("navigator").value<QObject *>();
        return navigator->property("currentItem").value<QQuickItem *>();
    }

    QQuickItem *row(int index) const
    {
        return VisualTree::findNamed(m_window.root(), QStringLiteral("channelRow_%1").arg(index));
    }

    bool previewShown() const
    {
        MpvEngine *engine = m_browser->preview()->engine();
        return engine && m_surface->engine() == engine && m_surface->isFrameShown();
    }

    bool playerShown(QPointer<PlayerScreenState> &opened) const
    {
        QQuickItem *page = currentPage();
        if (!page || page->objectName() != QLatin1String("playerScreen"))
            return false;
        opened = page->findChild<PlayerScreenState *>();
        auto *surface = page->findChild<VideoSurface *>(QStringLiteral("videoSurface"));
        return opened && surface && surface->engine() == opened->engine() &&
               surface->isFrameShown();
    }

    QTemporaryDir m_files;
    QmlTestWindow m_window;
    QPointer<PlaylistScreenState> m_browser;
    QPointer<VideoSurface> m_surface;
};

QString firstFramesJson(int entries)
{
    StreamServer::Faults live;
    live.live = true;
    const StreamServerThread server(QStringLiteral(TAVRIN_ZAP_MEDIA_DIR), live);
    const FirstFrames frames = FrameBench(withLoopbackChannels(entries, server)).measure();
    return QStringLiteral("\"first_frame\":{\"entries\":%1,\"rounds\":%2,"
                          "\"cold_preview_from_click_ms\":%3,%4,%5,%6,"
                          "\"preview_over_player\":%7}")
        .arg(entries)
        .arg(kFrameRounds)
        .arg(frames.coldPreviewMs, 0, 'f', 1)
        .arg(json("preview_from_click", frames.preview),
             json("player_page_from_return", frames.playerPage),
             json("player_from_return", frames.player))
        .arg(frames.preview.medianMs / frames.player.medianMs, 0, 'f', 2);
}

} // namespace

int main(int argc, char *argv[])
{
    // One arena for every thread: mallinfo2 reports only the main arena, and the indexes of
    // long lists are built on a worker.
    mallopt(M_ARENA_MAX, 1);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // libmpv refuses a locale with another decimal separator; the preview makes an engine.
    std::setlocale(LC_NUMERIC, "C");
    qputenv(MpvEngine::kAudioOutputVariable, "null");
    TestProfile profile;
    // "first-frame" measures the first frames alone.
    const bool firstFramesOnly = app.arguments().contains(QStringLiteral("first-frame"));
    QStringList parts;
    for (int entries : kSizes)
        if (!firstFramesOnly)
            parts << runSize(entries);
    parts << firstFramesJson(kSizes[std::size(kSizes) - 1]);
    std::printf("{\"bench\":\"browser\",%s}\n", qPrintable(parts.join(',')));
    return 0;
}
