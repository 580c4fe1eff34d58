// The service's import and channel replies with large provider playlists, measured from outside
// on the real program: import time and peak resident memory, reply times and resident memory
// over 100 replies. Prints one JSON line.
//   bench_dev_service [ENTRIES...]   (50000 and 200000 when none are given)

#include "loopback_server.h"
#include "process_memory.h"
#include "provider_playlist.h"
#include "service_client.h"
#include "service_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Timed replies per encoding. One first reply plus 20 with gzip and 20 without makes 41, and
// untimed ones fill up to totalReplies, so 1 + 2 * timedReplies must not exceed that total.
constexpr int timedReplies = 20;
constexpr int totalReplies = 100;
constexpr int timeoutSeconds = 600;
constexpr double kibPerMb = 1024.0;

// Goes through nanoseconds because elapsed() would give whole milliseconds.
double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty. With an
// even count the two middle values are averaged: 1, 3, 4, 9 gives 3.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double megabytes(qint64 kib)
{
    return double(kib) / kibPerMb;
}

// Keeps the first three fields of the line, the averages over 1, 5 and 15 minutes. On a system
// without this file the result is an empty string.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

// Channel replies as the player asks for them, read whole but not parsed.
class ReplyReader
{
public:
    ReplyReader(int port, const QString &token, std::int64_t playlistId)
        : m_client("127.0.0.1", port),
          m_path("/api/v1/web-player/playlist/" + std::to_string(playlistId) + "/channels"),
          m_token("Bearer " + token.toStdString())
    {
        // The body stays as it was sent, so lastBytes() is the compressed size for gzip and the
        // time does not include unpacking.
        m_client.set_decompress(false);
        m_client.set_read_timeout(timeoutSeconds);
    }

    // Milliseconds until the whole body arrived; negative when the reply failed.
    double timedReply(bool gzip)
    {
        QElapsedTimer timer;
        timer.start();
        const httplib::Result result = m_client.Get(
            m_path, {{"Authorization", m_token}, {"Accept-Encoding", gzip ? "gzip" : "identity"}});
        // The result is false when no response arrived at all, so it is tested before the status
        // is read. A failed reply leaves the last size unchanged.
        if (!result || result->status != 200)
            return -1;
        m_lastBytes = result->body.size();
        return milliseconds(timer);
    }
    std::size_t lastBytes() const { return m_lastBytes; }

private:
    httplib::Client m_client;
    std::string m_path;
    std::string m_token;
    std::size_t m_lastBytes = 0;
};

// Each size gets its own data directory and its own process, because peak memory never falls
// within a process and a large import would hide a smaller one. The directory is declared first,
// so the service is destroyed before its data is removed.
QJsonObject measure(int entries, const LoopbackServer &source)
{
    QTemporaryDir dir;
    ServiceProcess service;
    if (!dir.isValid() || !service.start(dir.filePath(QStringLiteral("data"))))
        return {{QStringLiteral("error"), QStringLiteral("the service did not start")}};
    const qint64 pid = service.processId();
    ServiceClient client(service.port());
    const QString token = client.signIn(QStringLiteral("BENCH-0001"));

    // The time covers the whole request, including the service fetching the playlist from the
    // local source. The reply already carries the playlist's id.
    QElapsedTimer importTimer;
    importTimer.start();
    const ServiceClient::Reply added = client.postJson(
        "/api/v1/playlists",
        {{QStringLiteral("name"), QStringLiteral("Provider")},
         {QStringLiteral("type"), QStringLiteral("m3u_url")},
         {QStringLiteral("m3u_url"),
          QString::fromStdString(source.url("/" + std::to_string(entries) + ".m3u"))}},
        token);
    const double importMs = milliseconds(importTimer);
    // Read before any channel reply is requested, so the peak belongs to the import.
    const qint64 importPeak = ProcessMemory::peakResidentKib(pid);
    const qint64 afterImport = ProcessMemory::residentKib(pid);
    const std::int64_t playlistId = added.m_json.value(QLatin1String("playlist"))
                                        .toObject()
                                        .value(QLatin1String("id"))
                                        .toInteger();
    // toInteger() gives 0 when the id is missing, which is how a failed import shows up here.
    if (playlistId == 0)
        return {{QStringLiteral("error"), added.m_json.value(QLatin1String("message"))}};

    ReplyReader reader(service.port(), token, playlistId);
    // The first reply is kept out of the medians, and the memory after it is the baseline for the
    // drift.
    const double firstMs = reader.timedReply(true);
    const qint64 afterFirst = ProcessMemory::residentKib(pid);
    const std::size_t gzipBytes = reader.lastBytes();
    std::vector<double> gzipMs;
    std::vector<double> identityMs;
    gzipMs.reserve(timedReplies);
    identityMs.reserve(timedReplies);
    for (int reply = 0; reply < timedReplies; ++reply)
        gzipMs.push_back(reader.timedReply(true));
    for (int reply = 0; reply < timedReplies; ++reply)
        identityMs.push_back(reader.timedReply(false));
    const std::size_t identityBytes = reader.lastBytes();
    // Runs from 41 to 99, which adds 59 replies and brings the total to 100.
    for (int reply = 1 + 2 * timedReplies; reply < totalReplies; ++reply)
        reader.timedReply(true);
    const qint64 afterAll = ProcessMemory::residentKib(pid);

    // Drift is the growth since the first reply: from 200 to 210 MB is 5 percent.
    return {
        {QStringLiteral("entries"), entries},
        {QStringLiteral("import_s"), importMs / 1000},
        {QStringLiteral("import_peak_rss_mb"), megabytes(importPeak)},
        {QStringLiteral("rss_after_import_mb"), megabytes(afterImport)},
        {QStringLiteral("first_reply_ms"), firstMs},
        {QStringLiteral("reply_gzip_median_ms"), median(gzipMs)},
        {QStringLiteral("reply_identity_median_ms"), median(identityMs)},
        {QStringLiteral("reply_gzip_bytes"), qint64(gzipBytes)},
        {QStringLiteral("reply_identity_bytes"), qint64(identityBytes)},
        {QStringLiteral("rss_after_first_reply_mb"), megabytes(afterFirst)},
        {QStringLiteral("rss_after_100_replies_mb"), megabytes(afterAll)},
        {QStringLiteral("rss_drift_percent"),
         100.0 * double(afterAll - afterFirst) / double(afterFirst)},
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    std::vector<int> sizes;
    for (const QString &argument : application.arguments().mid(1))
        sizes.push_back(argument.toInt());
    if (sizes.empty())
        sizes = {50'000, 200'000};

    LoopbackServer source;
    for (const int entries : sizes) {
        // Playlists are generated before measuring starts, so this work is not part of an import
        // time. The path must match the one measure() builds from the same number.
        const std::string text = ProviderPlaylist::generate(entries).toStdString();
        source.routes().Get("/" + std::to_string(entries) + ".m3u",
                            [text](const httplib::Request &, httplib::Response &response) {
                                response.set_content(text, "audio/x-mpegurl");
                            });
    }
    // Started once the routes for all sizes are registered.
    source.start();

    QJsonArray results;
    for (const int entries : sizes)
        results.append(measure(entries, source));
    const QJsonObject line{{QStringLiteral("bench"), QStringLiteral("dev_service")},
                           {QStringLiteral("load_average"), loadAverage()},
                           {QStringLiteral("results"), results}};
    // Compact JSON has no line breaks, which keeps the output to one line.
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    return 0;
}
