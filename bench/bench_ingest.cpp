#include "channel_reply_generator.h"
#include "event_loop_stall_probe.h"
#include "services/api_service.h"
#include "services/channel_catalog.h"
#include "support/fake_service.h"
#include "support/test_profile.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <simdjson.h>

// The ingest path of a channels reply: bytes → catalogue → the dashboard's three counts, against
// QJsonDocument::fromJson alone on the same bytes. Prints one JSON line.

namespace {

struct Size
{
    int entries;
    int runs;
};

constexpr Size kSizes[] = {{50'000, 9}, {200'000, 5}};
constexpr qsizetype kSpareBytes = 64;

double medianMs(int runs, const std::function<void()> &work)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

SharedCatalog ingest(const QByteArray &bytes)
{
    const std::optional<SharedCatalog> catalog =
        ApiService::readChannels(bytes, "application/json");
    if (!catalog)
        qFatal("generated reply was not accepted");
    return *catalog;
}

size_t heapInUse()
{
    malloc_trim(0);
    // Blocks of a few megabytes and more are mapped on their own and counted apart.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The catalogue keeps the reply's text, so the reply is received into the measured heap as the
// client receives it, and only the catalogue holds it afterwards.
double bytesHeldPerEntry(const QByteArray &bytes, int entries)
{
    const size_t before = heapInUse();
    SharedCatalog held;
    {
        QByteArray received;
        received.reserve(bytes.size() + kSpareBytes);
        received.append(bytes);
        held = ingest(received);
    }
    const size_t after = heapInUse();
    return double(after - before) / entries;
}

// The longest the event loop stalled while fetchChannels received and decoded the reply. The
// service answers from its own thread so that only the client's work counts.
struct Stalls
{
    double fetchMs = 0;
    // The same probe over an idle loop for as long: what the machine's load alone causes.
    double idleMs = 0;
};

double idleStallMs(qint64 durationMs)
{
    EventLoopStallProbe probe;
    QEventLoop loop;
    QTimer::singleShot(durationMs, &loop, &QEventLoop::quit);
    probe.start();
    loop.exec();
    probe.stop();
    return probe.longestMs();
}

Stalls longestStalls(const QByteArray &bytes)
{
    TestProfile profile;
    QThread serverThread;
    serverThread.start();
    QObject serverContext;
    serverContext.moveToThread(&serverThread);
    std::unique_ptr<FakeService> service;
    const auto onServerThread = [&](const std::function<void()> &work) {
        QMetaObject::invokeMethod(&serverContext, work, Qt::BlockingQueuedConnection);
    };
    onServerThread([&] {
        service = std::make_unique<FakeService>();
        service->on("GET", "/api/v1/web-player/playlist/1/channels", FakeService::json(200, bytes));
    });
    profile.pointAt(service->baseUrl());
    profile.storeToken();
    EventLoopStallProbe probe;
    QElapsedTimer fetching;
    fetching.start();
    probe.start();
    const SharedCatalog channels = QCoro::waitFor(ApiService::fetchChannels(1));
    probe.stop();
    const qint64 fetchDurationMs = fetching.elapsed();
    onServerThread([&] { service.reset(); });
    serverThread.quit();
    serverThread.wait();
    if (channels->isEmpty())
        qFatal("fetchChannels returned nothing");
    return {probe.longestMs(), idleStallMs(fetchDurationMs)};
}

QJsonObject measure(const Size &size)
{
    QByteArray bytes = ChannelReplyGenerator::generate(size.entries);
    // As the client receives it: with a little room past the end (see ServiceRequest::send).
    bytes.reserve(bytes.size() + kSpareBytes);
    const ChannelCounts counts = ingest(bytes)->counts();
    const double parseMs = medianMs(size.runs, [&] { QJsonDocument::fromJson(bytes); });
    const double ingestMs = medianMs(size.runs, [&] { ingest(bytes); });
    QJsonObject result{{"entries", size.entries},
                       {"reply_mb", static_cast<double>(bytes.size()) / 1e6},
                       {"counts", QJsonArray{counts.live, counts.movie, counts.series}},
                       {"fromjson_ms", parseMs},
                       {"ingest_ms", ingestMs},
                       {"ingest_over_fromjson", ingestMs / parseMs},
                       {"held_bytes_per_entry", bytesHeldPerEntry(bytes, size.entries)}};
    const Stalls stalls = longestStalls(bytes);
    result.insert("ui_longest_stall_ms", stalls.fetchMs);
    result.insert("idle_longest_stall_ms", stalls.idleMs);
    const simdjson::padded_string padded(bytes.constData(), size_t(bytes.size()));
    simdjson::dom::parser parser;
    const double simdParseMs = medianMs(size.runs, [&] { (void)parser.parse(padded); });
    result.insert("simdjson_dom_parse_ms", simdParseMs);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QJsonArray results;
    for (const Size &size : kSizes)
        results << measure(size);
    const QJsonObject line{{"bench", "ingest"}, {"results", results}};
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    return 0;
}
