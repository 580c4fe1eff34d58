// From the dashboard's "Live TV" tile to the browser's first category row on screen, with a
// generated playlist: the key press on the tile, the hand-over of the catalogue to the browser
// page, its indexes and the first frame that shows a category row; and the longest the event
// loop stalled meanwhile. Runs the real QML pages in a window (scripts/with-test-session).
// Prints one JSON line.

#include "channel_reply_generator.h"
#include "event_loop_stall_probe.h"
#include "platform/platform_registry.h"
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
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kSizes[] = {50'000, 200'000};
constexpr int kRounds = 3;
constexpr int kTimeoutMs = 180'000;

// The dashboard as the application shows it: the base page of a navigator.
constexpr char kNavigatorQml[] = R"(import QtQuick
import QtQuick.Controls
import Tavrin

Item {
    readonly property alias navigator: stack

    StackView {
        id: stack

        anchors.fill: parent
        initialItem: DashboardScreen {}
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

struct Opening
{
    double untilShownMs = 0;
    double longestStallMs = 0;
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

        bool frameShown = false;
        bool rowShown = false;
        QObject::connect(&window.view(), &QQuickWindow::frameSwapped, root,
                         [&] { frameShown = rowShown; });
        EventLoopStallProbe probe;
        QElapsedTimer opening;
        probe.start();
        opening.start();
        QTest::keyClick(&window.view(), Qt::Key_Return);
        const bool shown = runUntil([&] {
            rowShown = rowShown || findNamed(root, isCategoryRow);
            return frameShown;
        });
        const double untilShownMs = static_cast<double>(opening.nsecsElapsed()) / 1e6;
        probe.stop();
        if (!shown)
            qFatal("no category row was shown");
        return {untilShownMs, probe.longestMs()};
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

QJsonObject measure(int entries)
{
    const QByteArray reply = ChannelReplyGenerator::generate(entries);
    Bench bench(reply);
    QList<double> shown;
    QList<double> stalls;
    for (int round = 0; round < kRounds; ++round) {
        const Opening opening = bench.openLiveTv();
        shown << opening.untilShownMs;
        stalls << opening.longestStallMs;
    }
    std::sort(shown.begin(), shown.end());
    return {{"entries", entries},
            {"until_shown_median_ms", shown.at(shown.size() / 2)},
            {"until_shown_worst_ms", shown.constLast()},
            {"longest_stall_ms", *std::max_element(stalls.cbegin(), stalls.cend())}};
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
