#include "channel_reply_generator.h"
#include "event_loop_stall_probe.h"
#include "screens/player/channel_drawer_state.h"
#include "services/api_service.h"
#include "support/qml_test_window.h"
#include "support/test_profile.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <algorithm>
#include <cstdio>
#include <functional>

// The player's channel drawer over the live channels of a generated 200 000-entry catalogue,
// shown in a real Qt Quick view: opening it on a playing channel far down the list (the jump
// to its row included), one search keystroke (1 to 4 characters, the first letter typed while
// the list stands on the playing row, and clearing the text), and
// a scroll from the top to the playing row. Each figure covers the state change and the
// list's layout of the rows then in view, as the next frame shows them. Also the time the
// index takes on its worker and the longest the event loop stalled meanwhile. Prints one
// JSON line.

namespace {

constexpr int kEntries = 200'000;
constexpr int kRounds = 15;

struct Figures
{
    double medianMs = 0;
    double worstMs = 0;
};

Figures measure(int rounds, const std::function<void()> &prepare, const std::function<void()> &work)
{
    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times << static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.constLast()};
}

QString json(const char *name, const Figures &figures)
{
    return QStringLiteral("\"%1_median_ms\":%2,\"%1_worst_ms\":%3")
        .arg(QLatin1String(name))
        .arg(figures.medianMs)
        .arg(figures.worstMs);
}

// The live channels of the catalogue, as the browser hands them to the player.
ChannelSelection liveChannels()
{
    const std::optional<SharedCatalog> catalog =
        ApiService::readChannels(ChannelReplyGenerator::generate(kEntries), "application/json");
    if (!catalog)
        qFatal("generated reply was not accepted");
    QList<qsizetype> live;
    for (qsizetype position = 0; position < (*catalog)->size(); ++position) {
        if ((*catalog)->kind(position) == ChannelCatalog::Kind::Live)
            live << position;
    }
    return {*catalog, live};
}

// Lets the view run what the change queued (the jump after opening) and lay out its rows, and
// deletes the rows it dropped, as the event loop does between frames: without a running loop
// they would pile up and slow every later step.
void settle(QQuickItem *list)
{
    QCoreApplication::processEvents();
    QMetaObject::invokeMethod(list, "forceLayout");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestProfile profile;
    const ChannelSelection channels = liveChannels();
    const int playing = channels.count() * 3 / 4;
    const QString playingUrl = channels.textAt(playing, ChannelCatalog::Field::Url);

    ChannelDrawerState drawer;
    EventLoopStallProbe probe;
    QElapsedTimer indexing;
    indexing.start();
    probe.start();
    drawer.setChannels(channels);
    while (!drawer.isIndexReady())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double indexMs = static_cast<double>(indexing.nsecsElapsed()) / 1e6;
    probe.stop();
    drawer.setCurrentIndex(playing);

    QmlTestWindow window;
    if (!window.load(QStringLiteral("player/ChannelDrawer"),
                     {{QStringLiteral("drawer"), QVariant::fromValue(&drawer)},
                      {QStringLiteral("hasChannels"), true}}))
        qFatal("the drawer's view did not load");
    auto *list = window.find<QQuickItem>(QStringLiteral("drawerList"));
    const auto closeAndSettle = [&] {
        drawer.close();
        settle(list);
        list->setProperty("contentY", 0);
        settle(list);
    };

    const Figures openState = measure(kRounds, closeAndSettle, [&] { drawer.openAt(playingUrl); });
    const Figures open = measure(kRounds, closeAndSettle, [&] {
        drawer.openAt(playingUrl);
        settle(list);
    });
    if (drawer.selection() != playing || list->property("contentY").toDouble() <= 0)
        qFatal("the drawer did not open on the playing row");

    QStringList parts{QStringLiteral("\"entries\":%1,\"channels\":%2,\"playing_row\":%3")
                          .arg(kEntries)
                          .arg(channels.count())
                          .arg(playing),
                      QStringLiteral("\"index_on_worker_ms\":%1,\"index_longest_stall_ms\":%2")
                          .arg(indexMs)
                          .arg(probe.longestMs()),
                      json("open_state", openState), json("open", open)};

    const QString query = QStringLiteral("news");
    // The first letter typed into a drawer that opened far down on the playing row.
    const Figures firstLetter = measure(
        kRounds,
        [&] {
            drawer.setSearchText({});
            drawer.openAt(playingUrl);
            settle(list);
        },
        [&] {
            drawer.setSearchText(query.left(1));
            settle(list);
        });
    parts << json("search_from_playing_row", firstLetter);
    QQuickItem *firstMatch = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, firstMatch),
                              Q_ARG(int, 0));
    if (!firstMatch ||
        list->property("contentY").toDouble() != list->property("originY").toDouble())
        qFatal("a search did not show its first match at the top");
    for (int length = 1; length <= query.size(); ++length) {
        const Figures stateOnly = measure(
            kRounds, [&] { drawer.setSearchText(query.left(length - 1)); },
            [&] { drawer.setSearchText(query.left(length)); });
        parts << json(qPrintable(QStringLiteral("search_%1_chars_state").arg(length)), stateOnly);
        const Figures keystroke = measure(
            kRounds, [&] { drawer.setSearchText(query.left(length - 1)); },
            [&] {
                drawer.setSearchText(query.left(length));
                settle(list);
            });
        parts << json(qPrintable(QStringLiteral("search_%1_chars").arg(length)), keystroke)
              << QStringLiteral("\"search_%1_chars_matches\":%2")
                     .arg(length)
                     .arg(drawer.displayCount());
    }
    const Figures clearing = measure(
        kRounds, [&] { drawer.setSearchText(query.left(1)); },
        [&] {
            drawer.setSearchText({});
            settle(list);
        });
    parts << json("search_cleared", clearing);

    const Figures scroll = measure(
        kRounds,
        [&] {
            drawer.moveSelection(-drawer.selection());
            list->setProperty("contentY", 0);
            settle(list);
            drawer.cancelAutoSwitch();
        },
        [&] {
            drawer.openAt(playingUrl);
            settle(list);
        });
    parts << json("scroll_to_playing", scroll);

    std::printf("{\"bench\":\"channel_drawer\",%s}\n", qPrintable(parts.join(',')));
    return 0;
}
