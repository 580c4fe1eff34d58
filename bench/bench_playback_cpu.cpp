// The processor time of playing a live stream: the player page (play_on_page) against the mpv
// command-line player on the same loopback 720p MPEG-TS stream, in the same X server and window
// size, sound to the null output in both. Each side runs as its own process; once it shows its
// first picture, its user and system time and its resident memory are read from /proc before
// and after the measured span. The sides alternate. Run under an X server:
//   scripts/with-test-session <build dir>/bench/bench_playback_cpu [ROUNDS] [SECONDS]

#include "support/stream_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDefaultRounds = 3;
constexpr int kDefaultSeconds = 30;
// Counts from the start of the process to the playing mark in its output; the measured span that
// follows has its own limit.
constexpr auto kStartLimit = 30s;
constexpr auto kPollInterval = 20ms;
const QByteArray kPlayingMark = "playing";

using ThreadTimes = QMap<QString, double>;

// The figures of one run. The processor times are differences over the measured span, while the
// resident memory is a single reading at its end.
struct Usage
{
    double cpuSeconds = 0;
    double residentMb = 0;
    // By thread name, numbered workers together: where the time went.
    ThreadTimes threads;
};

struct Side
{
    QString name;
    QString program;
    QStringList arguments;
    QList<Usage> runs;
};

// Checks `done` once before entering the loop, so a condition that already holds returns at once,
// then again at each poll. There is no time limit here: `done` has to include one. The running
// loop also lets QProcess notice output and exits.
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

// User plus system time from a stat file of /proc, in seconds, and the thread's name.
std::pair<QString, double> statTimes(const QString &path)
{
    QFile file(path);
    // A thread may end between being listed and being read; it then counts as zero seconds under
    // an empty name.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    // The name runs from the first '(' to the last ')', since it may hold brackets itself: "7
    // (a)b) S" gives "a)b".
    const qsizetype nameStart = stat.indexOf('(') + 1;
    const QString name = QString::fromUtf8(stat.mid(nameStart, stat.lastIndexOf(')') - nameStart));
    // The fields after the program's name, which may hold spaces, start at the last ')'.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // The list starts at field 3, the state, so field N sits at index N - 3: 14 becomes 11, and
    // the system time, field 15, becomes 12.
    constexpr int kUserTime = 11; // utime, field 14 of the whole line
    constexpr int kSystemTime = 12;
    // The kernel counts in clock ticks: at 100 a second, 250 user and 50 system ticks make 3
    // seconds.
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return {name,
            double(fields.value(kUserTime).toLongLong() + fields.value(kSystemTime).toLongLong()) /
                ticks};
}

// Every thread of the process together.
double cpuSeconds(qint64 pid)
{
    // The process-wide file also keeps the time of threads that have already ended, which the walk
    // in threadTimes() cannot see, so the thread figures may add up to less than this total.
    return statTimes(QStringLiteral("/proc/%1/stat").arg(pid)).second;
}

// Adds up the threads whose names differ just in their digits: "worker1" and "worker12" both count
// under "workerN".
ThreadTimes threadTimes(qint64 pid)
{
    static const QRegularExpression number(QStringLiteral("\\d+"));
    ThreadTimes times;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto [name, seconds] = statTimes(tasks.filePath(task) + QStringLiteral("/stat"));
        times[QString(name).replace(number, QStringLiteral("N"))] += seconds;
    }
    return times;
}

// A name that appeared during the span counts from zero, as value() gives 0 for a missing key; a
// name that is gone by the end drops out.
ThreadTimes difference(const ThreadTimes &after, const ThreadTimes &before)
{
    ThreadTimes spent;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        spent[it.key()] = it.value() - before.value(it.key());
    return spent;
}

double residentMb(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // The line reads like "VmRSS:   204800 kB": without its six-character label and the
        // padding, the first word is the number of kilobytes, here 200 MB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Starts the program, waits for its mark, measures one span and stops it. Gives nothing if the
// mark does not come in time or the program ends before the span does.
std::optional<Usage> runOnce(const Side &side, std::chrono::seconds span)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(side.program, side.arguments);
    QByteArray output;
    const Clock::time_point started = Clock::now();
    runEventsUntil([&] {
        // Collected over the polls, because the mark may arrive split between two reads.
        output += process.readAllStandardOutput();
        return output.contains(kPlayingMark) || process.state() == QProcess::NotRunning ||
               Clock::now() - started > kStartLimit;
    });
    std::optional<Usage> usage;
    // The wait also ends on an exit or the time limit, and a program may print the mark and then
    // quit, so both conditions are checked again.
    if (output.contains(kPlayingMark) && process.state() == QProcess::Running) {
        const qint64 pid = process.processId();
        const double before = cpuSeconds(pid);
        const ThreadTimes threadsBefore = threadTimes(pid);
        const Clock::time_point spanStart = Clock::now();
        runEventsUntil([&] {
            // Read and dropped, so that output does not pile up in this process during a long
            // span.
            process.readAllStandardOutput();
            return Clock::now() - spanStart >= span || process.state() == QProcess::NotRunning;
        });
        // An ended process has no figures left in /proc. The braced values are evaluated from left
        // to right: the total is read first, close to the end of the span, and the slower walk
        // through the threads comes last.
        if (process.state() == QProcess::Running)
            usage = Usage{cpuSeconds(pid) - before, residentMb(pid),
                          difference(threadTimes(pid), threadsBefore)};
    }
    // The program must be gone before the next side starts, or the two would compete for the
    // processor. One that ignores the polite request for five seconds is killed.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return usage;
}

// The first three fields are the averages over 1, 5 and 15 minutes. An unreadable file gives an
// empty array.
QJsonArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = file.readAll().split(' ');
    return {fields.value(0).toDouble(), fields.value(1).toDouble(), fields.value(2).toDouble()};
}

// Takes a copy, as it sorts. An even count averages the middle two: 4, 1, 3, 2 gives 2.5. The list
// must not be empty.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// Needs at least one run, for the last element and the extremes; main() ensures it by running one
// round or more.
QJsonObject summary(const Side &side)
{
    QList<double> cpu;
    QList<double> resident;
    for (const Usage &usage : side.runs) {
        cpu << usage.cpuSeconds;
        resident << usage.residentMb;
    }
    QJsonObject threads;
    const ThreadTimes &last = side.runs.constLast().threads;
    for (auto it = last.cbegin(); it != last.cend(); ++it) {
        // Leaves out threads that were idle in the span, and groups whose sum fell because a
        // worker ended.
        if (it.value() > 0)
            threads.insert(it.key(), it.value());
    }
    return {{QStringLiteral("cpu_median_s"), median(cpu)},
            {QStringLiteral("threads_last_run_s"), threads},
            {QStringLiteral("cpu_min_s"), *std::min_element(cpu.begin(), cpu.end())},
            {QStringLiteral("cpu_max_s"), *std::max_element(cpu.begin(), cpu.end())},
            {QStringLiteral("resident_median_mb"), median(resident)}};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, as are zero and negative counts.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : kDefaultRounds;
    const std::chrono::seconds span{argc > 2 ? std::max(1, QByteArray(argv[2]).toInt())
                                             : kDefaultSeconds};
    StreamServer server(QStringLiteral(TAVRIN_PLAYBACK_MEDIA_DIR));
    StreamServer::Faults live;
    live.live = true;
    server.setFaults(live);
    const QString address = server.url(QStringLiteral("/live.ts")).toString();

    Side page{QStringLiteral("page"), QStringLiteral(TAVRIN_PLAY_ON_PAGE_PROGRAM), {address}, {}};
    Side mpv{QStringLiteral("mpv"),
             QStringLiteral("mpv"),
             {QStringLiteral("--no-config"), QStringLiteral("--ao=null"),
              QStringLiteral("--ytdl=no"), QStringLiteral("--quiet"),
              QStringLiteral("--geometry=1280x720"),
              QStringLiteral("--term-playing-msg=") + QString::fromLatin1(kPlayingMark), address},
             {}};

    QJsonArray loads;
    for (int round = 0; round < rounds; ++round) {
        loads << loadAverage();
        // Even rounds start with the page, odd ones with mpv, so that a drift in the machine's
        // load does not always fall on the same side.
        Side &first = round % 2 ? mpv : page;
        Side &second = round % 2 ? page : mpv;
        for (Side *side : {&first, &second}) {
            const std::optional<Usage> usage = runOnce(*side, span);
            if (!usage) {
                std::fprintf(stderr, "bench_playback_cpu: %s did not play for the whole span\n",
                             qPrintable(side->name));
                // One failed run ends the bench without a result, so printed medians rest on the
                // full number of rounds.
                return 1;
            }
            side->runs << *usage;
        }
    }
    loads << loadAverage();

    const QJsonObject pageFigures = summary(page);
    const QJsonObject mpvFigures = summary(mpv);
    // Ratios above 1 mean that the page used more: 6 s against 4 s gives 1.5.
    const QJsonObject result{
        {QStringLiteral("bench"), QStringLiteral("playback_cpu")},
        {QStringLiteral("rounds"), rounds},
        {QStringLiteral("seconds"), qint64(span.count())},
        {QStringLiteral("page"), pageFigures},
        {QStringLiteral("mpv"), mpvFigures},
        {QStringLiteral("page_over_mpv"),
         pageFigures.value(QStringLiteral("cpu_median_s")).toDouble() /
             mpvFigures.value(QStringLiteral("cpu_median_s")).toDouble()},
        {QStringLiteral("resident_page_over_mpv"),
         pageFigures.value(QStringLiteral("resident_median_mb")).toDouble() /
             mpvFigures.value(QStringLiteral("resident_median_mb")).toDouble()},
        {QStringLiteral("load_average"), loads}};
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
