// From the dashboard's "Live TV" tile to the browser's first category row on screen, with a
// generated playlist: the key press on the tile, the hand-over of the catalogue to the browser
// page, its indexes and the first frame that shows a category row; the longest the event loop
// stalled meanwhile and the CPU time the UI thread spent on it (on a shared machine the wall
// times stretch with the load, the CPU time much less). Runs the real QML pages in a window
// (scripts/with-test-session). Prints one JSON line.

#include "app/tavrin_app.h"
#include "channel_reply_generator.h"
#include "event_loop_stall_probe.h"
#include "platform/platform_registry.h"
#include "screens/browser/category_list_model.h"
#include "screens/browser/playlist_screen_state.h"
#include "screens/dashboard_screen_state.h"
#include "support/fake_service.h"
#include "support/qml_test_window.h"
#include "support/test_profile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <pthread.h>
#include <time.h>

namespace {

constexpr int kSizes[] = {50'000, 200'000};
constexpr int kRounds = 3;
constexpr int kTimeoutMs = 180'000;

// The dashboard as the application shows it, on the application's root.
constexpr char kNavigatorQml[] = R"(import QtQuick
import Tavrin

Item {
    readonly property Item navigator: appRoot.navigator

    AppRoot {
        id: appRoot

        anchors.fill: parent
        focus: true
        entryScreen: TavrinApp.Dashboard
    }
}
)";

bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > kTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

double msSince(const QElapsedTimer &clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// CPU time a thread has used, from any thread.
class ThreadCpuClock
{
public:
    ThreadCpuClock() { pthread_getcpuclockid(pthread_self(), &m_clock); }

    double ms() const
    {
        timespec now{};
        clock_gettime(m_clock, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

private:
    clockid_t m_clock{};
};

QQuickItem *findNamed(QQuickItem *item, const std::function<bool(const QString &)> &matches)
{
    if (matches(item->objectName()))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findNamed(child, matches))
            return found;
    return nullptr;
}

// A row of a category of the playlist, not one of the pinned rows (All, Continue, Favorites).
bool isCategoryRow(const QString &name)
{
    return name.startsWith(QLatin1String("categoryRow_")) &&
           !name.startsWith(QLatin1String("categoryRow___"));
}

// One opening, traced: the key press handled (the page created and pushed), the browser's
// category rows known, the first frame that shows one.
struct Opening
{
    double untilPageMs = 0;
    double untilCategoriesMs = 0;
    double untilShownMs = 0;
    double longestStallMs = 0;
    // CPU time the UI thread spent from the key press to the frame.
    double uiCpuMs = 0;
};

class Bench
{
public:
    explicit Bench(const QByteArray &reply) : m_reply(reply)
    {
        m_serverThread.start();
        m_serverContext.moveToThread(&m_serverThread);
        onServerThread([&] {
            m_service = std::make_unique<FakeService>();
            m_service->on("GET", "/api/v1/web-player/config",
                          FakeService::json(
                              200, R"({"success":true,"playlists":[{"id":1,"name":"Large"}]})"));
            m_service->on("GET", "/api/v1/web-player/playlist/1/channels",
                          FakeService::json(200, m_reply));
            m_service->on("GET", "/api/v1/announcement/active",
                          FakeService::json(200, R"({"success":true,"data":null})"));
        });
        m_profile.pointAt(m_service->baseUrl());
        m_profile.storeToken();
        QFile harness(m_files.filePath("Navigator.qml"));
        if (!harness.open(QIODevice::WriteOnly) || harness.write(kNavigatorQml) < 0)
            qFatal("cannot write the harness");
    }

    ~Bench()
    {
        onServerThread([&] { m_service.reset(); });
        m_serverThread.quit();
        m_serverThread.wait();
    }

    Opening openLiveTv()
    {
        // A user presses the tile after the first frame, when the navigator has been made.
        TavrinApp::instance()->markFirstScreenShown();
        QmlTestWindow window;
        window.view().setSource(QUrl::fromLocalFile(m_files.filePath("Navigator.qml")));
        window.view().resize(1280, 720);
        window.view().show();
        if (!QTest::qWaitForWindowExposed(&window.view()))
            qFatal("the window was not shown");
        QQuickItem *root = window.root();
        auto *dashboard = root->findChild<DashboardScreenState *>();
        if (!dashboard || !runUntil([&] { return !dashboard->loading(); }) ||
            dashboard->liveCount() == 0)
            qFatal("the dashboard did not load the playlist");
        QQuickItem *tile = findNamed(root, [](const QString &name) { return name == "tile_live"; });
        tile->forceActiveFocus();
        QTest::qWait(500);

        // A frame shows a row when the row exists as the frame is synchronised; checked there
        // (the UI thread waits meanwhile) rather than by polling, which would take a core.
        std::atomic_bool rowInFrame = false;
        std::atomic<double> shownAtMs = 0;
        std::atomic<double> uiCpuAtShownMs = 0;
        QEventLoop waiting;
        QElapsedTimer opening;
        const ThreadCpuClock uiCpu;
        QQuickWindow *view = &window.view();
        QObject::connect(
            view, &QQuickWindow::beforeSynchronizing, root,
            [&] { rowInFrame = rowInFrame || findNamed(root, isCategoryRow); },
            Qt::DirectConnection);
        QObject::connect(
            view, &QQuickWindow::frameSwapped, root,
            [&] {
                if (!rowInFrame || shownAtMs > 0)
                    return;
                shownAtMs = msSince(opening);
                uiCpuAtShownMs = uiCpu.ms();
                QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
        QTimer::singleShot(kTimeoutMs, &waiting, [&] { waiting.exit(1); });

        EventLoopStallProbe probe;
        probe.start();
        const double uiCpuAtKeyMs = uiCpu.ms();
        opening.start();
        QTest::keyClick(&window.view(), Qt::Key_Return);
        Opening result;
        result.untilPageMs = msSince(opening);
        auto *browser = root->findChild<PlaylistScreenState *>();
        if (!browser)
            qFatal("no browser page was opened");
        const auto categoriesKnown = [&] {
            const CategoryListModel &rows = *browser->categoryModel();
            const bool folderShown =
                rows.count() > 0 &&
                !rows.data(rows.index(rows.count() - 1), CategoryListModel::PinnedRole).toBool();
            if (result.untilCategoriesMs == 0 && folderShown)
                result.untilCategoriesMs = msSince(opening);
        };
        categoriesKnown();
        QObject::connect(browser, &PlaylistScreenState::viewChanged, &waiting, categoriesKnown);
        const bool shown = shownAtMs > 0 || waiting.exec() == 0;
        probe.stop();
        if (!shown)
            qFatal("no category row was shown");
        result.untilShownMs = shownAtMs;
        result.longestStallMs = probe.longestMs();
        result.uiCpuMs = uiCpuAtShownMs - uiCpuAtKeyMs;
        return result;
    }

private:
    void onServerThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_serverContext, work, Qt::BlockingQueuedConnection);
    }

    QByteArray m_reply;
    TestProfile m_profile;
    QTemporaryDir m_files;
    QThread m_serverThread;
    QObject m_serverContext;
    std::unique_ptr<FakeService> m_service;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QJsonObject measure(int entries)
{
    const QByteArray reply = ChannelReplyGenerator::generate(entries);
    Bench bench(reply);
    QList<double> page;
    QList<double> categories;
    QList<double> shown;
    QList<double> stalls;
    QList<double> uiCpu;
    for (int round = 0; round < kRounds; ++round) {
        const Opening opening = bench.openLiveTv();
        page << opening.untilPageMs;
        categories << opening.untilCategoriesMs;
        shown << opening.untilShownMs;
        stalls << opening.longestStallMs;
        uiCpu << opening.uiCpuMs;
    }
    return {{"entries", entries},
            {"until_page_median_ms", median(page)},
            {"until_categories_median_ms", median(categories)},
            {"until_shown_median_ms", median(shown)},
            {"until_shown_worst_ms", *std::max_element(shown.cbegin(), shown.cend())},
            {"longest_stall_ms", *std::max_element(stalls.cbegin(), stalls.cend())},
            {"ui_cpu_median_ms", median(uiCpu)}};
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QJsonArray results;
    for (int entries : kSizes)
        results << measure(entries);
    const QJsonObject line{{"bench", "tile_to_browser"}, {"results", results}};
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    return 0;
}
