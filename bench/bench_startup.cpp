// Start-up to the first screen: the real program (stored token, dashboard fed by a loopback
// service) against a minimal Qt Quick program showing one window, both started as separate
// processes under the same X server and environment, alternating. A preloaded frame probe
// records every frame each program hands to the display; a program is shown at its first frame
// that already looks like its settled screen. Run under an X server:
//   scripts/with-test-session <build dir>/bench/bench_startup [ROUNDS]

#include "channel_reply_generator.h"
#include "frame_record.h"
#include "platform/preference_store.h"
#include "support/fake_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDefaultRounds = 7;
constexpr int kPlaylistEntries = 500;
// A program has settled once it drew nothing new for this long.
constexpr auto kSettledAfter = 2s;
// Reaching this limit ends the wait, not the bench: the frames recorded by then are still
// evaluated.
constexpr auto kRunLimit = 30s;
// Decides how soon the end of a run is noticed; the reported times come from the frame records and
// do not depend on it.
constexpr auto kPollInterval = 50ms;
// A frame shows the settled screen when nearly every sampled pixel has its final colour; the
// rest allows for a caret or a fading edge.
constexpr double kMatchingShare = 0.99;
// Applies to each colour channel by itself: 200 against 212 still matches, 213 does not.
constexpr int kColourTolerance = 12;
// The paths are used both to set up the replies and to count the requests, so the two have to
// agree.
const QByteArray kBootstrapPath = "/api/v1/device/bootstrap";
const QByteArray kConfigPath = "/api/v1/web-player/config";
const QByteArray kChannelsPath = "/api/v1/web-player/playlist/1/channels";

// Times count from just before the process was started. The memory is the value recorded with the
// shown frame, not that of the settled program.
struct Run
{
    double firstFrameMs = 0; // the window's first frame, whatever it shows
    double shownMs = 0;
    double residentMb = 0;
};

struct Side
{
    QString name;
    QString program;
    // Whether the program has what its first screen shows; until then a still window (waiting
    // for the credential store, say) is not its settled screen.
    std::function<bool()> contentArrived;
    QList<Run> runs;
};

// The condition is tried before the loop starts and then at each poll. It must bring its own time
// limit, as runOnce() does.
void runEventsUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(kPollInterval);
    if (!done())
        loop.exec();
}

// Gives the frames in the order they were written. A missing log gives an empty list, and an
// incomplete record at the end is dropped.
QList<FrameRecord> readFrames(const QString &path)
{
    QFile file(path);
    QList<FrameRecord> frames;
    if (!file.open(QIODevice::ReadOnly))
        return frames;
    // Filled with the raw bytes of the file, so whatever writes the log must use this same memory
    // layout.
    FrameRecord record;
    while (file.read(reinterpret_cast<char *>(&record), sizeof record) == sizeof record)
        frames << record;
    return frames;
}

// Compares pixel by pixel: one channel out of tolerance makes the whole pixel differ. On a grid of
// 100 pixels, 99 would have to match.
bool looksLike(const FrameRecord &frame, const FrameRecord &settled)
{
    int matching = 0;
    const int pixels = FrameRecord::kColumns * FrameRecord::kRows;
    for (int pixel = 0; pixel < pixels; ++pixel) {
        bool same = true;
        for (int channel = 0; channel < 3; ++channel) {
            // Three samples lie together for each pixel: pixel 2, channel 1 is sample 7.
            const std::size_t at = std::size_t(pixel) * 3 + std::size_t(channel);
            same = same &&
                   std::abs(int(frame.samples[at]) - int(settled.samples[at])) <= kColourTolerance;
        }
        matching += same ? 1 : 0;
    }
    return matching >= kMatchingShare * pixels;
}

// Takes the last frame as the settled screen and looks for the earliest one like it, so the quiet
// time waited at the end adds nothing to the figure.
std::optional<Run> shownFrame(const QList<FrameRecord> &frames, Clock::time_point started)
{
    if (frames.isEmpty())
        return std::nullopt;
    // The records carry monotonic time, which on Linux is also what the steady clock reads and is
    // the same for all processes, so the two can be subtracted.
    const auto startedNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(started.time_since_epoch()).count();
    const auto sinceStart = [&](const FrameRecord &frame) {
        return double(frame.monotonicNs - startedNs) / 1e6;
    };
    for (const FrameRecord &frame : frames) {
        if (looksLike(frame, frames.constLast()))
            return Run{sinceStart(frames.constFirst()), sinceStart(frame),
                       double(frame.residentKb) / 1024};
    }
    // The last frame matches itself, so a list with frames has returned before this point.
    return std::nullopt;
}

// A log that does not exist yet has size 0, which runOnce() takes as no frame drawn.
qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

std::optional<Run> runOnce(const Side &side, const QString &frameLog, const QString &frameProbe)
{
    // Frames left from the previous program would otherwise be taken for this one's.
    QFile::remove(frameLog);
    QProcess process;
    // Starts from this process's own environment, so the display and the data directory reach the
    // program as well.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), frameProbe);
    environment.insert(QStringLiteral("TAVRIN_FRAME_LOG"), frameLog);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    // Taken before the start, so that creating the process and loading its libraries count.
    const Clock::time_point started = Clock::now();
    process.start(side.program, {});
    // No file has this size, so the first poll always notes a size and a time.
    qint64 lastSize = -1;
    Clock::time_point lastChange = Clock::now();
    runEventsUntil([&] {
        const qint64 size = fileSize(frameLog);
        const Clock::time_point now = Clock::now();
        // A growing log means new frames; each change starts the quiet period again.
        if (size != lastSize) {
            lastSize = size;
            lastChange = now;
        }
        // All three must hold: a frame was drawn, the log has been quiet for more than two
        // seconds, and the content has arrived. A still waiting screen therefore does not end the
        // run.
        const bool settled = size > 0 && now - lastChange > kSettledAfter && side.contentArrived();
        return settled || now - started > kRunLimit || process.state() == QProcess::NotRunning;
    });
    // The log is read after the program has ended, when no more records can be added to it.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return shownFrame(readFrames(frameLog), started);
}

QJsonArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = file.readAll().split(' ');
    return {fields.value(0).toDouble(), fields.value(1).toDouble(), fields.value(2).toDouble()};
}

// Sorts its own copy and expects at least one value; for an even count it takes the mean of the
// middle two.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// Reads the extremes directly, so the side must have at least one run; main() returns early if a
// run fails.
QJsonObject summary(const Side &side)
{
    QList<double> firstFrame;
    QList<double> shown;
    QList<double> resident;
    for (const Run &run : side.runs) {
        firstFrame << run.firstFrameMs;
        shown << run.shownMs;
        resident << run.residentMb;
    }
    return {{QStringLiteral("first_frame_median_ms"), median(firstFrame)},
            {QStringLiteral("shown_median_ms"), median(shown)},
            {QStringLiteral("shown_min_ms"), *std::min_element(shown.begin(), shown.end())},
            {QStringLiteral("shown_max_ms"), *std::max_element(shown.begin(), shown.end())},
            {QStringLiteral("resident_median_mb"), median(resident)}};
}

// The replies depend on each other: the configuration names playlist 1, and the channel list is
// served under that same number.
void serveDashboard(FakeService &service)
{
    service.on("POST", kBootstrapPath,
               FakeService::json(
                   200, R"({"success":true,"token":"bench","device":{"device_id":"BENCH-1"}})"));
    service.on(
        "GET", kConfigPath,
        FakeService::json(
            200,
            R"({"success":true,"device":{"device_id":"BENCH-1"},"playlists":[{"id":1,"name":"Home"}]})"));
    service.on("GET", kChannelsPath,
               FakeService::json(200, ChannelReplyGenerator::generate(kPlaylistEntries)));
    service.on("GET", "/api/v1/announcement/active",
               FakeService::json(200, R"({"success":true,"data":null})"));
}

// Writes the loopback address into the preferences the program reads at its start, so this must
// come before the first run. Without XDG_DATA_HOME it writes nothing and fails; a store that
// cannot be opened or written also gives false.
bool pointProgramAt(const FakeService &service)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        return false;
    const QString directory = dataHome + QStringLiteral("/tavrin/tavrin-player");
    // SQLite creates a missing database file but not the directories above it.
    QDir().mkpath(directory);
    const auto store = PreferenceStore::open(directory + QStringLiteral("/preferences.sqlite"));
    return store && store->setText(QStringLiteral("kestro_base_url"),
                                   service.baseUrl().toString(QUrl::StripTrailingSlash));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : kDefaultRounds;
    QTemporaryDir scratch;
    FakeService service;
    serveDashboard(service);
    if (!pointProgramAt(service)) {
        std::fputs("bench_startup: needs XDG_DATA_HOME (run it under with-test-session)\n", stderr);
        return 1;
    }
    const QString frameLog = scratch.filePath(QStringLiteral("frames"));
    const QString frameProbe = QStringLiteral(TAVRIN_FRAME_PROBE);
    // Requests for the channels counted before the current run. The program's condition refers to
    // this variable: with 3 counted before the start, the content has arrived once there are 4.
    qsizetype channelRequests = 0;
    Side program{QStringLiteral("program"),
                 QStringLiteral(TAVRIN_PLAYER_PROGRAM),
                 [&] { return service.requestsTo(kChannelsPath).size() > channelRequests; },
                 {}};
    // This program fetches nothing, so its drawing alone decides when it has settled.
    Side minimal{
        QStringLiteral("minimal"), QStringLiteral(TAVRIN_MINIMAL_PROGRAM), [] { return true; }, {}};
    // Both sides must be started through this, as it resets the request count first; with an old
    // count the content would seem to have arrived already.
    const auto run = [&](const Side &side) {
        channelRequests = service.requestsTo(kChannelsPath).size();
        return runOnce(side, frameLog, frameProbe);
    };

    // The first round signs the device in and warms the file cache; it is not counted.
    run(program);
    run(minimal);
    // Taken after the uncounted round, so that its sign-in is part of the number compared at the
    // end.
    const qsizetype signIns = service.requestsTo(kBootstrapPath).size();

    QJsonArray loads;
    for (int round = 0; round < rounds; ++round) {
        loads << loadAverage();
        // The sides swap places from round to round, so neither always runs in the state the other
        // left behind.
        Side &first = round % 2 ? program : minimal;
        Side &second = round % 2 ? minimal : program;
        for (Side *side : {&first, &second}) {
            const std::optional<Run> figures = run(*side);
            if (!figures) {
                std::fprintf(stderr, "bench_startup: %s showed no frame\n", qPrintable(side->name));
                return 1;
            }
            side->runs << *figures;
        }
    }
    // One more reading than there are rounds, so each round has a load figure before and after it.
    loads << loadAverage();
    // A new sign-in would add requests to the measured start-up, so the figures are discarded
    // instead of printed.
    if (service.requestsTo(kBootstrapPath).size() != signIns) {
        std::fputs("bench_startup: the program signed in again instead of using its token\n",
                   stderr);
        return 1;
    }

    const QJsonObject programFigures = summary(program);
    const QJsonObject minimalFigures = summary(minimal);
    // The ratios divide medians: 600 ms against 200 ms gives 3, the program taking three times as
    // long to show its screen.
    const QJsonObject result{
        {QStringLiteral("bench"), QStringLiteral("startup")},
        {QStringLiteral("rounds"), rounds},
        {QStringLiteral("program"), programFigures},
        {QStringLiteral("minimal"), minimalFigures},
        {QStringLiteral("program_over_minimal"),
         programFigures.value(QStringLiteral("shown_median_ms")).toDouble() /
             minimalFigures.value(QStringLiteral("shown_median_ms")).toDouble()},
        {QStringLiteral("resident_program_over_minimal"),
         programFigures.value(QStringLiteral("resident_median_mb")).toDouble() /
             minimalFigures.value(QStringLiteral("resident_median_mb")).toDouble()},
        {QStringLiteral("load_average"), loads}};
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
