#include "channel_reply_generator.h"
#include "event_loop_stall_probe.h"
#include "services/api_service.h"
#include "services/channel_counts.h"
#include "services/service_call.h"
#include "support/fake_service.h"
#include "support/test_profile.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>

#ifdef TAVRIN_HAVE_SIMDJSON
#include <simdjson.h>
#endif

// The ingest path of a channels reply: bytes → entries → the dashboard's three counts, against
// QJsonDocument::fromJson alone on the same bytes. Prints one JSON line.

namespace {

struct Size
{
    int entries;
    int runs;
};

constexpr Size kSizes[] = {{50'000, 9}, {200'000, 5}};

double medianMs(int runs, const std::function<void()> &work)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

ChannelCounts ingest(const QByteArray &bytes, ChannelList *keep = nullptr)
{
    ServiceReply reply;
    reply.status = 200;
    reply.body = bytes;
    reply.contentType = "application/json";
    const QJsonObject object = ServiceCall::decodeObject(reply);
    if (!ServiceCall::succeeded(object))
        qFatal("generated reply was not accepted");
    ChannelCatalog catalog = ApiService::readChannels(object);
    if (keep)
        *keep = std::move(catalog.entries);
    return catalog.counts;
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

double bytesHeldPerEntry(const QByteArray &bytes, int entries)
{
    const size_t before = heapInUse();
    ChannelList held;
    ingest(bytes, &held);
    const size_t after = heapInUse();
    return double(after - before) / entries;
}

// The longest the event loop stalled while fetchChannels received and decoded the reply. The
// service answers from its own thread so that only the client's work counts.
double longestStallMs(const QByteArray &bytes)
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
    EventLoopStallProbe probe;
    probe.start();
    const ChannelList channels = QCoro::waitFor(ApiService::fetchChannels(1)).entries;
    probe.stop();
    onServerThread([&] { service.reset(); });
    serverThread.quit();
    serverThread.wait();
    if (channels.isEmpty())
        qFatal("fetchChannels returned nothing");
    return probe.longestMs();
}

#ifdef TAVRIN_HAVE_SIMDJSON
QJsonValue toJsonValue(simdjson::dom::element element)
{
    switch (element.type()) {
    case simdjson::dom::element_type::ARRAY: {
        QJsonArray array;
        for (simdjson::dom::element item : element.get_array())
            array.append(toJsonValue(item));
        return array;
    }
    case simdjson::dom::element_type::OBJECT: {
        QJsonObject object;
        for (simdjson::dom::key_value_pair field : element.get_object())
            object.insert(QString::fromUtf8(field.key.data(), qsizetype(field.key.size())),
                          toJsonValue(field.value));
        return object;
    }
    case simdjson::dom::element_type::INT64:
        return qint64(element.get_int64());
    case simdjson::dom::element_type::UINT64:
        return double(element.get_uint64());
    case simdjson::dom::element_type::DOUBLE:
        return element.get_double().value();
    case simdjson::dom::element_type::STRING: {
        const std::string_view text = element.get_string();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    case simdjson::dom::element_type::BOOL:
        return element.get_bool().value();
    case simdjson::dom::element_type::NULL_VALUE:
        return QJsonValue(QJsonValue::Null);
    }
    return {};
}

// The same ingest with simdjson doing the parse; the entries still become QJsonObjects,
// because every screen passes them on as such.
ChannelCounts ingestWithSimdjson(simdjson::dom::parser &parser,
                                 const simdjson::padded_string &bytes)
{
    const simdjson::dom::element root = parser.parse(bytes);
    ChannelCatalog catalog;
    const simdjson::dom::array list = root["channels"].get_array();
    catalog.entries.reserve(qsizetype(list.size()));
    for (simdjson::dom::element item : list) {
        ChannelEntry entry = toJsonValue(item).toObject();
        catalog.counts.add(entry);
        catalog.entries << std::move(entry);
    }
    return catalog.counts;
}
#endif

QJsonObject measure(const Size &size)
{
    const QByteArray bytes = ChannelReplyGenerator::generate(size.entries);
    const ChannelCounts counts = ingest(bytes);
    const double parseMs = medianMs(size.runs, [&] { QJsonDocument::fromJson(bytes); });
    const double ingestMs = medianMs(size.runs, [&] { ingest(bytes); });
    QJsonObject result{{"entries", size.entries},
                       {"reply_mb", bytes.size() / 1e6},
                       {"counts", QJsonArray{counts.live, counts.movie, counts.series}},
                       {"fromjson_ms", parseMs},
                       {"ingest_ms", ingestMs},
                       {"ingest_over_fromjson", ingestMs / parseMs},
                       {"held_bytes_per_entry", bytesHeldPerEntry(bytes, size.entries)},
                       {"ui_longest_stall_ms", longestStallMs(bytes)}};
#ifdef TAVRIN_HAVE_SIMDJSON
    const simdjson::padded_string padded(bytes.constData(), size_t(bytes.size()));
    simdjson::dom::parser parser;
    const double simdParseMs = medianMs(size.runs, [&] { (void)parser.parse(padded); });
    const double simdIngestMs = medianMs(size.runs, [&] { ingestWithSimdjson(parser, padded); });
    result.insert("simdjson_parse_ms", simdParseMs);
    result.insert("simdjson_ingest_ms", simdIngestMs);
    result.insert("simdjson_ingest_over_ingest", simdIngestMs / ingestMs);
#endif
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
