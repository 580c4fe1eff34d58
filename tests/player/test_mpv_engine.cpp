/*
 * Runs real libmpv instances against a local stream server and checks what the engine reports:
 * options read back, playback, tracks, failures and shut-down. Streaming tests set the server's
 * faults first, then open a stream through Playback, which passes error lines, and the end of a
 * live stream, to the debouncer and collects its verdicts in failures. They wait with the event
 * loop running, so that signals keep arriving. init() clears what the decoding probe learnt and
 * starts a new server, because the probe's knowledge is shared by the whole process.
 */
#include "player/failure_debouncer.h"
#include "player/hardware_decoding_probe.h"
#include "player/mpv_core.h"
#include "player/mpv_engine.h"
#include "player/playback_error.h"
#include "player/playback_tuning.h"
#include "player/recovery_policy.h"
#include "services/player_settings_service.h"
#include "support/libmpv_threads.h"
#include "support/stream_server.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr int kPlaybackTimeoutMs = 20000;
constexpr qint64 kCutOffset = 400000; // a little more than half of the clip

// An engine wired the way the player wires it: error lines through the debouncer, and the end
// of a live stream counted as a failure.
struct Playback
{
    explicit Playback(StreamMode streamMode = StreamMode::balanced)
        : engine(PlaybackTuning::bufferBytes(streamMode)),
          debouncer([this] { return engine.isPlaying(); })
    {
        QObject::connect(&engine, &MpvEngine::errorOccurred, &debouncer,
                         &FailureDebouncer::addError);
        QObject::connect(&engine, &MpvEngine::endOfFileChanged, &debouncer, [this](bool ended) {
            // Reads the flag when the signal arrives, so a test may clear live after construction,
            // as long as it does so before the stream ends.
            if (ended && live)
                debouncer.addLiveStreamEnd();
        });
        QObject::connect(&debouncer, &FailureDebouncer::failed, &debouncer,
                         [this](const QString &text) { failures << text; });
    }

    // ffmpeg sends its log lines (HTTP status, refused connections) only to the libmpv instance
    // created first among those alive, so an engine is gone before the next one starts.
    ~Playback()
    {
        // The wait runs the event loop, unlike QFuture::waitForFinished(), so whatever the
        // shut-down posts to this thread can still be delivered.
        const QFuture<void> destroyed = engine.release();
        QVERIFY(
            QTest::qWaitFor([&destroyed] { return destroyed.isFinished(); }, kPlaybackTimeoutMs));
    }

    // Sends the browser's User-Agent unless told otherwise;
    // fallbackUserAgentGetsPastARejectingServer() passes the one its recovery policy has chosen.
    void open(const QUrl &url, const QString &userAgent = RecoveryPolicy::kBrowserUserAgent)
    {
        engine.open(url.toString(), {{QStringLiteral("User-Agent"), userAgent}});
    }

    // Returns on the first verdict of the debouncer, not on the first error line. False means that
    // none came in time.
    bool waitForFailure()
    {
        return QTest::qWaitFor([this] { return !failures.isEmpty(); }, kPlaybackTimeoutMs);
    }
    bool waitForRunning()
    {
        // A position past half a second shows that the clock moves, which isPlaying() does not:
        // that is already true right after open().
        return QTest::qWaitFor([this] { return engine.position() > 0.5; }, kPlaybackTimeoutMs);
    }

    // Declared before the debouncer, whose callback reads it. Members are built in this order and
    // destroyed in reverse, so the engine is there for as long as the debouncer is.
    MpvEngine engine;
    FailureDebouncer debouncer;
    QStringList failures;
    // True makes the end of the stream a failure. Tests whose clip may end, or that want only
    // error lines to count, set it to false before opening.
    bool live = true;
};

// One console message, copied while the handler runs, since the context's category is only a
// pointer owned by the caller.
struct ConsoleLine
{
    QString category;
    QtMsgType type;
    QString text;
};

// Global because a Qt message handler is a plain function and cannot carry a pointer to the test
// that installed it.
QList<ConsoleLine> g_console;

void captureConsole(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_console << ConsoleLine{QString::fromLatin1(context.category), type, text};
}

} // namespace

class TestMpvEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void tuningReadsBackFromTheInstance_data();
    void tuningReadsBackFromTheInstance();
    void createOptionsReadBack_data();
    void createOptionsReadBack();
    void everyOptionReadsBackInEveryMode_data();
    void everyOptionReadsBackInEveryMode();
    void decodingProbeLearnsOnlyWhatTheMachineShows_data();
    void decodingProbeLearnsOnlyWhatTheMachineShows();
    void playsLoopbackStreams_data();
    void playsLoopbackStreams();
    void classifiesRealFailures_data();
    void classifiesRealFailures();
    void stalledSourceLeavesTheEngineBuffering();
    void endOfFileStopsAndPlayRestarts();
    void selectsTracks();
    void fallbackUserAgentGetsPastARejectingServer();
    void playlistCannotReachLocalFiles();
    void onlyNetworkSchemesAreOpened_data();
    void onlyNetworkSchemesAreOpened();
    void releaseLeavesNoLibmpvThread();
    void heldOpenGoesOut_data();
    void heldOpenGoesOut();
    void playsSoundOnlyWithoutASoundDevice();
    void playerDebugRuleAddsLibmpvLog_data();
    void playerDebugRuleAddsLibmpvLog();

private:
    std::unique_ptr<StreamServer> m_server;
};

void TestMpvEngine::init()
{
    // Each case starts as a new process would, before any instance decoded a picture.
    HardwareDecodingProbe::forget();
    // A new server for each case, so neither the faults nor the recorded requests of one case
    // reach the next.
    m_server = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
}

void TestMpvEngine::tuningReadsBackFromTheInstance_data()
{
    QTest::addColumn<StreamMode>("streamMode");
    QTest::addColumn<DecodingMode>("decoding");
    QTest::addColumn<QString>("hwdec");
    QTest::addColumn<QString>("readAhead");
    QTest::addColumn<QString>("bufferBytes");

    // The numbers are written out, not taken from PlaybackTuning, so a changed constant shows
    // here. 33554432 is 32 * 1024 * 1024 bytes; stability doubles that to 64 MiB, and lowLatency
    // has 4 MiB.
    QTest::newRow("balanced, auto") << StreamMode::balanced << DecodingMode::auto_ << "auto"
                                    << "8"
                                    << "33554432";
    QTest::newRow("stability, hardware")
        << StreamMode::stability << DecodingMode::hardware << "auto-safe"
        << "15"
        << "67108864";
    QTest::newRow("lowLatency, software")
        << StreamMode::lowLatency << DecodingMode::software << "no"
        << "2"
        << "4194304";
    QTest::newRow("balanced, hardware")
        << StreamMode::balanced << DecodingMode::hardware << "auto-safe"
        << "8"
        << "33554432";
}

void TestMpvEngine::tuningReadsBackFromTheInstance()
{
    QFETCH(StreamMode, streamMode);
    QFETCH(DecodingMode, decoding);

    // The stream mode goes in twice, as a buffer size at construction and again through
    // applyTuning(), so both have to name the same mode.
    MpvEngine engine(PlaybackTuning::bufferBytes(streamMode));
    // Checked before any property is read, so a missing instance is reported with its creation
    // error instead of as a wrong option value.
    QVERIFY2(engine.isValid(), qPrintable(engine.creationError()));
    engine.applyTuning(decoding, streamMode);

    QTEST(engine.mpvProperty(QStringLiteral("hwdec")), "hwdec");
    // libmpv writes the seconds with decimals; cutting at the dot turns "8.000000" into "8".
    QTEST(engine.mpvProperty(QStringLiteral("demuxer-readahead-secs")).section('.', 0, 0),
          "readAhead");
    QTEST(engine.mpvProperty(QStringLiteral("demuxer-max-bytes")), "bufferBytes");
    QTEST(engine.mpvProperty(QStringLiteral("demuxer-max-back-bytes")), "bufferBytes");
}

void TestMpvEngine::createOptionsReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no video output until a surface attaches") << "vo"
                                                              << "null";
    QTest::newRow("no video decoding until a surface attaches") << "vid"
                                                                << "no";
    // Holds only when the environment selects the null output, through the variable that
    // MpvEngine::kAudioOutputVariable names.
    QTest::newRow("audio output from the environment") << "ao"
                                                       << "null";
    QTest::newRow("keeps the last frame") << "keep-open"
                                          << "yes";
    QTest::newRow("starts idle") << "idle"
                                 << "yes";
    QTest::newRow("no youtube-dl hook") << "ytdl"
                                        << "no";
    QTest::newRow("no key bindings") << "input-default-bindings"
                                     << "no";
    QTest::newRow("network timeout") << "network-timeout"
                                     << "5.000000";
    QTest::newRow("libmpv draws no subtitles") << "sub-visibility"
                                               << "no";
    QTest::newRow("disk cache") << "cache-on-disk"
                                << "yes";
    QTest::newRow("no statistics overlay script") << "load-stats-overlay"
                                                  << "no";
    QTest::newRow("no automatic profiles script") << "load-auto-profiles"
                                                  << "no";
    QTest::newRow("no scripts from a configuration directory") << "load-scripts"
                                                               << "no";
    // "file" is not among the protocols; playlistCannotReachLocalFiles() checks the effect of that
    // with a real playlist.
    QTest::newRow("playlist protocols, no local files")
        << "demuxer-lavf-o"
        << "seg_max_retry=5,strict=experimental,allowed_extensions=ALL,"
           "protocol_whitelist=udp,rtp,tcp,tls,data,http,https,crypto";
}

void TestMpvEngine::createOptionsReadBack()
{
    QFETCH(QString, name);

    // applyTuning() is left out on purpose: these values have to be in place from construction
    // alone.
    MpvEngine engine(PlaybackTuning::bufferBytes(StreamMode::balanced));
    QVERIFY2(engine.isValid(), qPrintable(engine.creationError()));
    QTEST(engine.mpvProperty(name), "expected");
}

void TestMpvEngine::decodingProbeLearnsOnlyWhatTheMachineShows_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("hardwareCodecs");
    QTest::addColumn<QString>("learnt");

    // The codecs that hardware decoding is tried for. A result of "no" says something about the
    // machine only if the codec in use is on this list.
    const QString usual = QStringLiteral("h264,vc1,hevc,vp8,vp9,av1,prores");
    QTest::newRow("an API that works") << "vaapi"
                                       << "h264" << usual << "vaapi";
    QTest::newRow("a copy mode that works") << "nvdec-copy"
                                            << "hevc" << usual << "nvdec-copy";
    QTest::newRow("nothing, for a codec tried in hardware") << "no"
                                                            << "h264" << usual << "no";
    // mpeg2video is not on the usual list, but "all" covers it, so hardware was tried and "no" is
    // worth keeping.
    QTest::newRow("nothing, every codec tried") << "no"
                                                << "mpeg2video"
                                                << "all"
                                                << "no";
    // Here "no" only means that this codec was never tried. Learning it would switch hardware
    // decoding off for h264 as well, so the value stays "auto".
    QTest::newRow("nothing, for a codec never tried") << "no"
                                                      << "mpeg2video" << usual << "auto";
    // An empty value means that no decoder has been chosen yet, which is different from "no" and
    // teaches nothing.
    QTest::newRow("nothing known yet") << ""
                                       << "h264" << usual << "auto";
    QTest::newRow("no codec known") << "no"
                                    << "" << usual << "auto";
}

void TestMpvEngine::decodingProbeLearnsOnlyWhatTheMachineShows()
{
    QFETCH(QString, current);
    QFETCH(QString, codec);
    QFETCH(QString, hardwareCodecs);
    QFETCH(QString, learnt);

    HardwareDecodingProbe::learn(current, codec, hardwareCodecs);
    QCOMPARE(HardwareDecodingProbe::automaticValue(), learnt);
    // "auto" is the state of having learnt nothing, in which a later result may still count, so
    // the check below applies only to the other rows.
    if (learnt == QLatin1String("auto"))
        return;
    // Learnt once: a later instance that found something else changes nothing.
    HardwareDecodingProbe::learn(QStringLiteral("vdpau"), QStringLiteral("h264"),
                                 QStringLiteral("all"));
    QCOMPARE(HardwareDecodingProbe::automaticValue(), learnt);
}

void TestMpvEngine::everyOptionReadsBackInEveryMode_data()
{
    QTest::addColumn<StreamMode>("streamMode");
    QTest::addColumn<DecodingMode>("decoding");
    // Three stream modes times three decoding modes give nine rows, named after the names the
    // settings service has for them.
    for (const StreamMode streamMode :
         {StreamMode::balanced, StreamMode::lowLatency, StreamMode::stability})
        for (const DecodingMode decoding :
             {DecodingMode::auto_, DecodingMode::hardware, DecodingMode::software})
            QTest::addRow("%s, %s", qPrintable(PlayerSettingsService::nameOf(streamMode)),
                          qPrintable(PlayerSettingsService::nameOf(decoding)))
                << streamMode << decoding;
}

void TestMpvEngine::everyOptionReadsBackInEveryMode()
{
    QFETCH(StreamMode, streamMode);
    QFETCH(DecodingMode, decoding);
    MpvEngine engine(PlaybackTuning::bufferBytes(streamMode));
    QVERIFY2(engine.isValid(), qPrintable(engine.creationError()));
    engine.applyTuning(decoding, streamMode);

    // The expected values come from PlaybackTuning, so this test shows that they reach libmpv in
    // each pairing; tuningReadsBackFromTheInstance() checks the numbers themselves.
    const QString buffer = QString::number(PlaybackTuning::bufferBytes(streamMode));
    const QString readAhead = PlaybackTuning::readAheadSeconds(streamMode) + ".000000";
    // As libmpv writes them back; "subs-fallback" came with 0.36 and is left out.
    const QList<std::pair<QString, QString>> expected{
        {"vid", "no"},
        {"vo", "null"},
        {"hwdec", PlaybackTuning::hwdec(decoding)},
        {"idle", "yes"},
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"audio-display", "no"},
        {"network-timeout", "5.000000"},
        {"scale", "bilinear"},
        {"dscale", "bilinear"},
        {"dither", "no"},
        {"correct-downscaling", "no"},
        {"linear-downscaling", "no"},
        {"sigmoid-upscaling", "no"},
        {"hdr-compute-peak", "no"},
        {"cache", "yes"},
        {"cache-on-disk", "yes"},
        {"hr-seek", "yes"},
        {"hr-seek-framedrop", "no"},
        {"subs-with-matching-audio", "yes"},
        {"osc", "no"},
        {"osd-level", "0"},
        {"demuxer-max-bytes", buffer},
        {"demuxer-max-back-bytes", buffer},
        {"demuxer-readahead-secs", readAhead},
        {"demuxer-lavf-o", "seg_max_retry=5,strict=experimental,allowed_extensions=ALL,"
                           "protocol_whitelist=udp,rtp,tcp,tls,data,http,https,crypto"},
        {"sub-ass", "no"},
        {"sub-visibility", "no"},
        {"secondary-sub-visibility", "no"},
    };
    // Differences are collected and shown together, so one run names each wrong option and not
    // just the first, for example: cache = "no", not "yes".
    QStringList wrong;
    for (const auto &[name, value] : expected) {
        const QString actual = engine.mpvProperty(name);
        if (actual != value)
            wrong << QStringLiteral("%1 = \"%2\", not \"%3\"").arg(name, actual, value);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void TestMpvEngine::playsLoopbackStreams_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<StreamServer::Faults>("faults");
    QTest::addColumn<int>("audioTracks");

    // Holds the answer back for a second and a half. The engine must count as playing all that
    // time and must not report a failure.
    StreamServer::Faults slowStart;
    slowStart.startDelay = 1500ms;
    // Two pseudo tracks ("auto", "no") come before the stream's own.
    QTest::newRow("MPEG-TS") << "/stream.ts" << StreamServer::Faults() << 3;
    QTest::newRow("HLS") << "/hls/index.m3u8" << StreamServer::Faults() << 3;
    QTest::newRow("sound only") << "/audio.ts" << StreamServer::Faults() << 3;
    QTest::newRow("slow start") << "/stream.ts" << slowStart << 3;
}

void TestMpvEngine::playsLoopbackStreams()
{
    QFETCH(QString, path);
    QFETCH(StreamServer::Faults, faults);

    m_server->setFaults(faults);
    Playback playback;
    QSignalSpy playing(&playback.engine, &MpvEngine::playingChanged);
    playback.open(m_server->url(path));

    // No event loop has run since open(), so the signal and the state must change inside that
    // call: isPlaying() says what is wanted, not that sound is already coming out.
    QCOMPARE(playing.size(), 1);
    QVERIFY(playback.engine.isPlaying());
    QVERIFY(playback.waitForRunning());
    QVERIFY(!playback.engine.isBuffering());
    // Still one signal: loading and the first buffering must not make the playing state flicker,
    // least of all in the slow-start row.
    QCOMPARE(playing.size(), 1);
    QVERIFY(playback.engine.duration() > 5);
    QTEST(int(playback.engine.audioTracks().size()), "audioTracks");
    // The automatic pseudo track has to come first, followed by the one for no sound and then the
    // stream's own.
    QCOMPARE(playback.engine.audioTracks().first(), MediaTrack::automatic());
    QVERIFY(playback.failures.isEmpty());
    // HLS fetches a playlist and then its segments; the header has to be on each of these
    // requests, not just on the first.
    for (const StreamServer::Request &request : m_server->requests())
        QCOMPARE(request.header("User-Agent"), QByteArray(RecoveryPolicy::kBrowserUserAgent));
}

void TestMpvEngine::classifiesRealFailures_data()
{
    // "refused" swaps the server's address for one that refuses connections, which no fault of a
    // running server could show. "line" need only be contained in the failure text.
    QTest::addColumn<StreamServer::Faults>("faults");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<PlaybackErrorCode>("code");
    QTest::addColumn<QString>("line");

    const auto status = [](int code) {
        StreamServer::Faults faults;
        faults.status = code;
        return faults;
    };
    // The connection drops after 400000 bytes with no HTTP error to log. The failure then comes
    // from the end of the stream, which Playback counts because live is true by default.
    StreamServer::Faults cut;
    cut.dropAfterBytes = kCutOffset;
    StreamServer::Faults rejectingBrowsers;
    rejectingBrowsers.rejectedUserAgent = "Mozilla";

    QTest::newRow("401") << status(401) << false << PlaybackErrorCode::authFailed
                         << "http: HTTP error 401 Unauthorized";
    QTest::newRow("403") << status(403) << false << PlaybackErrorCode::authFailed
                         << "http: HTTP error 403 Forbidden";
    QTest::newRow("404") << status(404) << false << PlaybackErrorCode::streamOffline
                         << "http: HTTP error 404 Not Found";
    QTest::newRow("500") << status(500) << false << PlaybackErrorCode::unknown
                         << "http: HTTP error 500 Internal Server Error";
    QTest::newRow("refused") << StreamServer::Faults() << true
                             << PlaybackErrorCode::serverUnreachable << "Connection refused";
    // The status comes from a server that answers but dislikes the browser's User-Agent, so it
    // classifies like any other 403; trying another User-Agent is left to RecoveryPolicy.
    QTest::newRow("User-Agent rejected")
        << rejectingBrowsers << false << PlaybackErrorCode::authFailed << "HTTP error 403";
    QTest::newRow("live source cut")
        << cut << false << PlaybackErrorCode::unknown << FailureDebouncer::kLiveStreamEndedText;
}

void TestMpvEngine::classifiesRealFailures()
{
    QFETCH(StreamServer::Faults, faults);
    QFETCH(bool, refused);
    QFETCH(QString, line);

    m_server->setFaults(faults);
    Playback playback;
    playback.open(refused ? StreamServer::refusedUrl() : m_server->transportStreamUrl());

    QVERIFY(playback.waitForFailure());
    // One failed open can log several error lines; the debouncer has to make a single failure of
    // them.
    QCOMPARE(playback.failures.size(), 1);
    const QString failure = playback.failures.first();
    QVERIFY2(failure.contains(line), qPrintable(failure));
    QVERIFY(!playback.engine.isPlaying());
    // Classification starts from the debounced text, as in the recovery test, so this covers the
    // way from libmpv's log line to the error code.
    QTEST(classifyErrorCode(failure), "code");
}

void TestMpvEngine::stalledSourceLeavesTheEngineBuffering()
{
    StreamServer::Faults stall;
    stall.stallAfterBytes = kCutOffset;
    m_server->setFaults(stall);
    Playback playback;
    playback.open(m_server->transportStreamUrl());

    // Playback has to be under way first: an engine that is still loading could report buffering
    // too and satisfy the next wait at once.
    QVERIFY(playback.waitForRunning());
    // libmpv reconnects on its own and reports no failure while it hopes: the player's
    // buffering time-out is what ends this.
    QVERIFY(QTest::qWaitFor([&] { return playback.engine.isBuffering(); }, kPlaybackTimeoutMs));
    // Buffering is not a pause: the engine still wants to play, has not reached the end and has no
    // failure to tell.
    QVERIFY(playback.engine.isPlaying());
    QVERIFY(!playback.engine.isEndOfFile());
    QVERIFY(playback.failures.isEmpty());
}

void TestMpvEngine::endOfFileStopsAndPlayRestarts()
{
    Playback playback;
    // The clip is meant to end here, and with live left true that end would land in failures.
    playback.live = false;
    playback.open(m_server->audioOnlyUrl());
    // Skips most of the clip to save time. Straight after open() the duration may still be 0, and
    // then 5 seconds is the target; a known duration of 10 would give 9.
    playback.engine.seek(playback.engine.duration() > 0 ? playback.engine.duration() - 1 : 5);

    QVERIFY(QTest::qWaitFor([&] { return playback.engine.isEndOfFile(); }, kPlaybackTimeoutMs));
    QVERIFY(!playback.engine.isPlaying());
    QVERIFY(!playback.engine.isBuffering());
    QVERIFY(playback.failures.isEmpty());

    // At the end of the file the same toggle that resumes a pause has to start the clip again from
    // the beginning.
    playback.engine.togglePause();
    QVERIFY(playback.engine.isPlaying());
    QVERIFY(!playback.engine.isEndOfFile());
    // Needed before waitForRunning(): the old position near the end is past half a second and
    // would pass that check without any restart.
    QVERIFY(QTest::qWaitFor([&] { return playback.engine.position() < 1; }, kPlaybackTimeoutMs));
    QVERIFY(playback.waitForRunning());

    playback.engine.togglePause();
    QVERIFY(!playback.engine.isPlaying());
    QVERIFY(!playback.engine.isBuffering());
    // The engine's own state changes at once, while libmpv's pause property may follow a little
    // later, so it is polled.
    QTRY_COMPARE(playback.engine.mpvProperty(QStringLiteral("pause")), QStringLiteral("yes"));
}

void TestMpvEngine::selectsTracks()
{
    Playback playback;
    QSignalSpy selected(&playback.engine, &MpvEngine::selectedTracksChanged);
    playback.open(m_server->transportStreamUrl());
    // The stream's tracks are known only after loading; before that, last() below might not find a
    // real audio track.
    QVERIFY(playback.waitForRunning());

    playback.engine.selectSubtitleTrack(MediaTrack::none());
    // The pseudo tracks lead the list, so the last entry is a track of the stream itself.
    const MediaTrack audio = playback.engine.audioTracks().last();
    playback.engine.selectAudioTrack(audio);

    // Exactly one signal for each of the two selections; tracks that libmpv picks while loading
    // must not be announced as a selection.
    QCOMPARE(selected.size(), 2);
    QCOMPARE(playback.engine.currentSubtitleTrack(), MediaTrack::none());
    QCOMPARE(playback.engine.currentAudioTrack(), audio);
    // Compares with libmpv's own properties, because the engine could report the chosen tracks
    // without having passed them on.
    QCOMPARE(playback.engine.mpvProperty(QStringLiteral("sid")), QStringLiteral("no"));
    QCOMPARE(playback.engine.mpvProperty(QStringLiteral("aid")), audio.id);
}

void TestMpvEngine::fallbackUserAgentGetsPastARejectingServer()
{
    StreamServer::Faults rejectingBrowsers;
    rejectingBrowsers.rejectedUserAgent = "Mozilla";
    m_server->setFaults(rejectingBrowsers);
    RecoveryPolicy policy;

    // On the heap, so that reset() can end this engine before the second one starts.
    auto first = std::make_unique<Playback>();
    first->open(m_server->transportStreamUrl(), policy.userAgent());
    QVERIFY(first->waitForFailure());
    // The policy has state: next() turns a failed sign-in into a step to another User-Agent, and
    // userAgent() returns that one from here on.
    const RecoveryStep step = policy.next(classifyErrorCode(first->failures.first()));
    QCOMPARE(step.action, RecoveryAction::otherUserAgent);
    first.reset();

    Playback second;
    second.open(m_server->transportStreamUrl(), policy.userAgent());
    QVERIFY(second.waitForRunning());
    // The first attempt's requests are in the same list with the browser's User-Agent, so only the
    // last request tells.
    QCOMPARE(m_server->requests().last().header("User-Agent"),
             QByteArray(RecoveryPolicy::kFallbackUserAgent));
}

void TestMpvEngine::playlistCannotReachLocalFiles()
{
    // The segment exists on disk and belongs to the HLS clip that plays elsewhere in these tests,
    // so a missing or broken file cannot be the reason for the failure.
    const QString segment = QStringLiteral(TAVRIN_TEST_MEDIA_DIR "/hls/segment0.ts");
    m_server->addDocument("/local.m3u8", "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
                                         "#EXTINF:1.0,\nfile://" +
                                             segment.toUtf8() + "\n#EXT-X-ENDLIST\n");
    Playback playback;
    // The playlist is closed by an end tag. With live set, merely reaching its end would count as
    // a failure and hide whether anything was refused.
    playback.live = false;
    QStringList lines;
    // Collects libmpv's messages, because the failure alone does not say why: the text below
    // proves that the protocol list stopped the segment.
    connect(&playback.engine, &MpvEngine::logMessage, this,
            [&lines](const QString &, const QString &, const QString &text) { lines << text; });
    playback.open(m_server->url(QStringLiteral("/local.m3u8")));

    QVERIFY(playback.waitForFailure());
    QCOMPARE(playback.engine.position(), 0.0);
    QVERIFY2(lines.join('\n').contains(QLatin1String("not on whitelist")),
             qPrintable(lines.join('\n')));
}

void TestMpvEngine::playsSoundOnlyWithoutASoundDevice()
{
    // No JACK server runs here, so the sound device cannot be opened.
    qputenv(MpvEngine::kAudioOutputVariable, "jack");
    // Keeps the JACK client library from starting a server by itself, which could make the device
    // available after all.
    qputenv("JACK_NO_START_SERVER", "1");
    Playback playback;
    // The engine has read the variable during construction. Setting it back before the first check
    // keeps "jack" away from later cases even if this one fails.
    qputenv(MpvEngine::kAudioOutputVariable, "null");
    playback.open(m_server->audioOnlyUrl());
    // The position has to advance although no sound can come out; a missing device must neither
    // stop the clip nor count as a failure.
    QVERIFY(playback.waitForRunning());
    QVERIFY(playback.engine.isPlaying());
    QVERIFY2(playback.failures.isEmpty(), qPrintable(playback.failures.join('\n')));
}

void TestMpvEngine::onlyNetworkSchemesAreOpened_data()
{
    QTest::addColumn<QString>("address"); // "{fifo}" stands for a named pipe nobody reads yet
    QTest::addColumn<bool>("allowed");

    QTest::newRow("file") << "file://{fifo}" << false;
    // URL schemes ignore case, so a check for lower case alone would let this one through.
    QTest::newRow("file, upper case") << "FILE://{fifo}" << false;
    QTest::newRow("plain path") << "{fifo}" << false;
    QTest::newRow("edl") << "edl://{fifo}" << false;
    QTest::newRow("mf") << "mf://{fifo}" << false;
    // This row and the next three do not name the pipe, so the pipe check at the end says nothing
    // about them; the failure text and the empty path do.
    QTest::newRow("lavfi") << "lavfi://testsrc2" << false;
    QTest::newRow("av") << "av://lavfi:testsrc2" << false;
    QTest::newRow("fd") << "fd://0" << false;
    QTest::newRow("memory") << "memory://#EXTM3U" << false;
    // The two allowed rows make sure that the check does not simply turn everything away.
    QTest::newRow("http") << "{http}" << true;
    QTest::newRow("http, hls") << "{hls}" << true;
}

// libmpv opens local files and its own pseudo-protocols before ffmpeg's whitelist applies; a
// named pipe shows whether anything was opened: a reader holding it open lets a writer in.
void TestMpvEngine::onlyNetworkSchemesAreOpened()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);

    QTemporaryDir directory;
    const QByteArray fifo = QFile::encodeName(directory.filePath(QStringLiteral("stream")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    // The data function runs before the pipe and the server exist, so their addresses are put in
    // here.
    address.replace(QLatin1String("{fifo}"), QString::fromLocal8Bit(fifo))
        .replace(QLatin1String("{http}"), m_server->transportStreamUrl().toString())
        .replace(QLatin1String("{hls}"), m_server->hlsUrl().toString());

    Playback playback;
    playback.engine.open(address, {});
    if (allowed) {
        QVERIFY(playback.waitForRunning());
        QCOMPARE(playback.failures, QStringList());
        return;
    }
    QVERIFY(playback.waitForFailure());
    QVERIFY2(playback.failures.first().contains(QLatin1String("not played")),
             qPrintable(playback.failures.first()));
    // An empty path shows that libmpv was not given the address at all, not that it tried and
    // failed.
    QCOMPARE(playback.engine.mpvProperty(QStringLiteral("path")), QString());
    // With O_NONBLOCK, opening a pipe for writing fails with ENXIO while nobody reads from it.
    // Without the flag the call would wait for a reader, and the test would hang in just the case
    // it hopes for.
    const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    // Saved at once, because close() or the checks below may overwrite errno.
    const int openError = errno;
    if (writer >= 0)
        ::close(writer);
    QCOMPARE(writer, -1);
    QCOMPARE(openError, ENXIO);
}

void TestMpvEngine::releaseLeavesNoLibmpvThread()
{
    auto playback = std::make_unique<Playback>();
    playback->open(m_server->transportStreamUrl());
    QVERIFY(playback->waitForRunning());
    // Without this the empty list at the end would prove nothing, since it would also come from a
    // run in which libmpv never started a thread.
    QVERIFY(!libmpvThreads().isEmpty());

    QFutureWatcher<void> watcher;
    QSignalSpy released(&watcher, &QFutureWatcher<void>::finished);
    watcher.setFuture(playback->engine.release());
    // Playback's destructor calls release() once more, so the test also covers a second release of
    // the same engine.
    playback.reset();

    QVERIFY(released.wait(kPlaybackTimeoutMs));
    // The destroying thread ends just after it completed the future.
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), kPlaybackTimeoutMs);
}

void TestMpvEngine::heldOpenGoesOut_data()
{
    QTest::addColumn<bool>("outputFirst");

    QTest::newRow("open held, then the video output") << false;
    // A render job can make the render context before the engine hands its open over.
    QTest::newRow("video output, then the open") << true;
}

void TestMpvEngine::heldOpenGoesOut()
{
    QFETCH(bool, outputFirst);

    Playback playback;
    // Goes below the engine to fix the order of the two calls, which playback through the page
    // leaves open. Declared after playback, core is gone before the engine's shut-down is waited
    // for.
    const MpvCorePtr core = playback.engine.core();
    const QByteArray url = m_server->transportStreamUrl().toString().toUtf8();
    if (outputFirst) {
        core->attachVideoOutput();
        core->holdOpen(url);
    } else {
        core->holdOpen(url);
        core->attachVideoOutput();
    }

    // A request at the server proves that the held address reached libmpv. In both orders the
    // later of the two calls has to send it out.
    QTRY_VERIFY_WITH_TIMEOUT(!m_server->requests().isEmpty(), kPlaybackTimeoutMs);
}

void TestMpvEngine::playerDebugRuleAddsLibmpvLog_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("libmpvLog");

    QTest::newRow("default") << QString() << false;
    QTest::newRow("player debug") << "tavrin.player.debug=true" << true;
    // Another category of the same program must not switch the libmpv log on.
    QTest::newRow("service debug") << "tavrin.service.debug=true" << false;
}

// The console gets libmpv's verbose log only under the player's debug rule; the engine's own
// log signal carries warnings and worse either way.
void TestMpvEngine::playerDebugRuleAddsLibmpvLog()
{
    QFETCH(QString, rules);
    QFETCH(bool, libmpvLog);

    // Rules and handler are in place before the engine exists, so that lines logged during its
    // creation are caught as well.
    QLoggingCategory::setFilterRules(rules);
    g_console.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureConsole);
    QStringList signalledLevels;
    {
        // The inner block ends the engine, and waits for its shut-down, while the capturing
        // handler is still installed.
        StreamServer::Faults missing;
        missing.status = 404;
        m_server->setFaults(missing);
        Playback playback;
        // Qt allows a slot to take fewer arguments than the signal has; only the first, the level,
        // is wanted here.
        QObject::connect(&playback.engine, &MpvEngine::logMessage,
                         [&](const QString &level) { signalledLevels << level; });
        playback.open(m_server->transportStreamUrl());
        QVERIFY(playback.waitForFailure());
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    QStringList playerLines;
    // libmpv's lines reach the console as debug messages of the player's category, whatever their
    // own level; that level is part of the text.
    for (const ConsoleLine &line : std::as_const(g_console))
        if (line.category == QLatin1String("tavrin.player") && line.type == QtDebugMsg)
            playerLines << line.text;
    const auto anyStarts = [&](const QString &start) {
        return std::any_of(playerLines.cbegin(), playerLines.cend(),
                           [&](const QString &line) { return line.startsWith(start); });
    };
    // "v" is libmpv's verbose level. Lines read "libmpv", the level, then the source and message,
    // so a 404 starts with "libmpv warn ffmpeg: http:".
    QCOMPARE(anyStarts(QStringLiteral("libmpv v ")), libmpvLog);
    QCOMPARE(anyStarts(QStringLiteral("libmpv warn ffmpeg: http: HTTP error 404")), libmpvLog);
    // Comes before the loop, which would pass without checking anything if no level had been
    // signalled.
    QVERIFY(signalledLevels.contains(QStringLiteral("warn")));
    // Must hold in the debug row too: turning the verbose log on for the console must not let "v"
    // lines into the engine's signal.
    for (const QString &level : std::as_const(signalledLevels))
        QVERIFY2(QStringList({"fatal", "error", "warn"}).contains(level), qPrintable(level));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Set after the application object, whose constructor on Unix applies the environment's
    // locale; libmpv creates no instance under a LC_NUMERIC other than "C".
    std::setlocale(LC_NUMERIC, "C");
    TestMpvEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mpv_engine.moc"
