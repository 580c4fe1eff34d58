#include "manual_clock.h"
#include "player/failure_debouncer.h"
#include "player/playback_error.h"
#include "player/recovery_policy.h"
#include "player/stall_detector.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// One thing happening to the debouncer at a moment of the manual clock.
struct DebounceEvent
{
    enum Kind
    {
        error,
        liveStreamEnd,
        playing,
        stopped,
        clear
    };
    int atMs = 0;
    Kind kind = error;
    QString line;
};

// One change of the engine at a moment of the manual clock.
struct EngineEvent
{
    enum Kind
    {
        playing,
        stopped,
        buffering,
        flowing,
        position
    };
    int atMs = 0;
    Kind kind = playing;
    double value = 0;
};

// The position advancing by one second every second from `fromMs` to `toMs`.
QList<EngineEvent> advancing(int fromMs, int toMs)
{
    QList<EngineEvent> events;
    for (int at = fromMs; at <= toMs; at += 1000)
        events << EngineEvent{at, EngineEvent::position, at / 1000.0};
    return events;
}

// A failure as "<time> ms: <text>", so a mismatch prints readably.
QString failureAt(int atMs, const QString &text)
{
    return QStringLiteral("%1 ms: %2").arg(atMs).arg(text);
}

using Codes = QList<PlaybackErrorCode>;
using Steps = QList<RecoveryStep>;

RecoveryStep backoff(int seconds)
{
    return {RecoveryAction::backoffReconnect, std::chrono::seconds(seconds)};
}

const RecoveryStep kSoftware{RecoveryAction::softwareDecoder};
const RecoveryStep kOtherAgent{RecoveryAction::otherUserAgent};
const RecoveryStep kLastRetry{RecoveryAction::lastRetry};
const RecoveryStep kGiveUp{RecoveryAction::giveUp};

} // namespace

namespace QTest {
template<> char *toString(const RecoveryStep &step)
{
    return qstrdup(QByteArray::number(int(step.action)) + " after " +
                   QByteArray::number(step.delay.count()) + " s");
}
} // namespace QTest

class TestRecoveryPolicy : public QObject
{
    Q_OBJECT

private slots:
    void classifiesTexts_data();
    void classifiesTexts();
    void classifiesWithoutTheAddress_data();
    void classifiesWithoutTheAddress();
    void escalates_data();
    void escalates();
    void startedPlaybackRestartsTheEscalationKeepingOverrides();
    void resetRestoresTheBrowserAgentAndDecoding();
    void blackFrameFallback_data();
    void blackFrameFallback();
    void debounces_data();
    void debounces();
    void detectsStalls_data();
    void detectsStalls();
    void errorCardTexts_data();
    void errorCardTexts();
};

void TestRecoveryPolicy::classifiesTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PlaybackErrorCode>("code");

    QTest::newRow("403 and Forbidden")
        << "http: HTTP error 403 Forbidden" << PlaybackErrorCode::authFailed;
    QTest::newRow("401 gathered with later lines")
        << "http: HTTP error 401 Unauthorized\nFailed to open http://127.0.0.1:1/a.ts.\n"
           "end of file: loading failed"
        << PlaybackErrorCode::authFailed;
    QTest::newRow("upper case") << "SUBSCRIPTION EXPIRED" << PlaybackErrorCode::playlistExpired;
    QTest::newRow("404 wins over timeout")
        << "HTTP error 404 after timeout" << PlaybackErrorCode::streamOffline;
    QTest::newRow("not found") << "File not found" << PlaybackErrorCode::streamOffline;
    QTest::newRow("decoder") << "Error while decoding frame" << PlaybackErrorCode::decoderFailed;
    QTest::newRow("hwdec") << "hwdec init failed" << PlaybackErrorCode::decoderFailed;
    QTest::newRow("refused before connection")
        << "tcp: Connection to tcp://127.0.0.1:1 failed: Connection refused"
        << PlaybackErrorCode::serverUnreachable;
    QTest::newRow("buffering time-out") << "stall: no data received from source (buffering timeout)"
                                        << PlaybackErrorCode::serverUnreachable;
    QTest::newRow("timed out")
        << "http: Will reconnect at 1 in 0 second(s), error=Connection timed out."
        << PlaybackErrorCode::serverUnreachable;
    QTest::newRow("unknown host") << "Failed to resolve hostname"
                                  << PlaybackErrorCode::serverUnreachable;
    QTest::newRow("socket") << "socket error" << PlaybackErrorCode::networkTimeout;
    QTest::newRow("connection") << "Connection reset by peer" << PlaybackErrorCode::networkTimeout;
    QTest::newRow("watchdog") << "stall: playback position stopped advancing"
                              << PlaybackErrorCode::unknown;
    QTest::newRow("500") << "http: HTTP error 500 Internal Server Error"
                         << PlaybackErrorCode::unknown;
    QTest::newRow("live stream end")
        << FailureDebouncer::kLiveStreamEndedText << PlaybackErrorCode::unknown;
}

void TestRecoveryPolicy::classifiesTexts()
{
    QFETCH(QString, text);
    QTEST(classifyErrorCode(text), "code");
}

// What libmpv prints around a failure names the stream's address, whose digits and host name
// must not decide the kind, and whose credentials must not come through.
void TestRecoveryPolicy::classifiesWithoutTheAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PlaybackErrorCode>("code");
    QTest::addColumn<QString>("shown");

    const QString failed = QStringLiteral("http: HTTP error 500 Internal Server Error\n");
    const QString generic500 = failed + "Failed to open <address>.";
    QTest::newRow("stream id with 403 in it")
        << failed + "Failed to open http://host.example/live/u/p/14035.ts."
        << PlaybackErrorCode::unknown << generic500;
    QTest::newRow("port 4010 reads like 401")
        << failed + "Failed to open http://127.0.0.1:40101/a.ts." << PlaybackErrorCode::unknown
        << generic500;
    QTest::newRow("404 in the path") << failed + "Failed to open https://cdn.tv/ch/4045/index.m3u8."
                                     << PlaybackErrorCode::unknown << generic500;
    QTest::newRow("a host name is no unreachable host")
        << failed + "Failed to open http://localhost:8080/live/a.ts." << PlaybackErrorCode::unknown
        << generic500;
    QTest::newRow("Xtream credentials in the address")
        << "Failed to open http://alice:s3cret@tv.example:8080/live/alice/s3cret/7.ts"
        << PlaybackErrorCode::unknown << "Failed to open <address>";
    QTest::newRow("credentials without a scheme")
        << "Opening alice:s3cret@tv.example failed" << PlaybackErrorCode::unknown
        << "Opening tv.example failed";
    QTest::newRow("the status still decides")
        << "http: HTTP error 404 Not Found\nFailed to open http://127.0.0.1:5000/a.ts."
        << PlaybackErrorCode::streamOffline
        << "http: HTTP error 404 Not Found\nFailed to open <address>.";
    QTest::newRow("refused connection")
        << "tcp: Connection to tcp://127.0.0.1:4031 failed: Connection refused"
        << PlaybackErrorCode::serverUnreachable
        << "tcp: Connection to <address> failed: Connection refused";
}

void TestRecoveryPolicy::classifiesWithoutTheAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(withoutStreamAddresses(text), shown);
    QTEST(classifyErrorCode(withoutStreamAddresses(text)), "code");
}

void TestRecoveryPolicy::escalates_data()
{
    QTest::addColumn<Codes>("failures");
    QTest::addColumn<Steps>("steps");

    const auto network = PlaybackErrorCode::serverUnreachable;
    const auto auth = PlaybackErrorCode::authFailed;
    const auto decoder = PlaybackErrorCode::decoderFailed;

    QTest::newRow("network-like: four back-offs, then the fallback stages")
        << Codes(7, network)
        << Steps{backoff(2), backoff(4), backoff(8), backoff(16), kOtherAgent, kLastRetry, kGiveUp};
    QTest::newRow("unknown is retried like the network")
        << Codes(5, PlaybackErrorCode::unknown)
        << Steps{backoff(2), backoff(4), backoff(8), backoff(16), kOtherAgent};
    QTest::newRow("authentication skips back-off and decoder")
        << Codes(3, auth) << Steps{kOtherAgent, kLastRetry, kGiveUp};
    QTest::newRow("offline skips back-off and decoder")
        << Codes(3, PlaybackErrorCode::streamOffline) << Steps{kOtherAgent, kLastRetry, kGiveUp};
    QTest::newRow("decoder tries software first")
        << Codes(4, decoder) << Steps{kSoftware, kOtherAgent, kLastRetry, kGiveUp};
    QTest::newRow("network after a fallback stage still backs off")
        << Codes{auth, network, network} << Steps{kOtherAgent, backoff(2), backoff(4)};
    QTest::newRow("decoder after back-offs")
        << Codes{network, network, decoder, decoder}
        << Steps{backoff(2), backoff(4), kSoftware, kOtherAgent};
}

void TestRecoveryPolicy::escalates()
{
    QFETCH(Codes, failures);
    QFETCH(Steps, steps);

    RecoveryPolicy policy;
    Steps taken;
    for (PlaybackErrorCode code : failures)
        taken << policy.next(code);
    QCOMPARE(taken, steps);
}

void TestRecoveryPolicy::startedPlaybackRestartsTheEscalationKeepingOverrides()
{
    RecoveryPolicy policy;
    policy.next(PlaybackErrorCode::decoderFailed);
    policy.next(PlaybackErrorCode::authFailed);
    policy.next(PlaybackErrorCode::networkTimeout);

    policy.playbackStarted();

    QCOMPARE(policy.retryCount(), 0);
    QCOMPARE(policy.fallbackStage(), 0);
    QCOMPARE(policy.decodingOverride(), DecodingMode::software);
    QCOMPARE(policy.userAgent(), QString::fromLatin1(RecoveryPolicy::kFallbackUserAgent));
    QCOMPARE(policy.next(PlaybackErrorCode::networkTimeout), backoff(2));
}

void TestRecoveryPolicy::resetRestoresTheBrowserAgentAndDecoding()
{
    RecoveryPolicy policy;
    QVERIFY(policy.takeBlackFrameFallback(DecodingMode::hardware, true, false));
    QCOMPARE(policy.next(PlaybackErrorCode::authFailed), kOtherAgent);

    policy.reset();

    QCOMPARE(policy.decodingOverride(), std::nullopt);
    QCOMPARE(policy.decodingInForce(DecodingMode::hardware), DecodingMode::hardware);
    QCOMPARE(policy.userAgent(), QString::fromLatin1(RecoveryPolicy::kBrowserUserAgent));
    QCOMPARE(policy.fallbackStage(), 0);
    QVERIFY(!policy.blackFrameFallbackDone());
}

void TestRecoveryPolicy::blackFrameFallback_data()
{
    QTest::addColumn<DecodingMode>("userMode");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("hasPicture");
    QTest::addColumn<bool>("reopens");

    QTest::newRow("no picture, hardware") << DecodingMode::hardware << true << false << true;
    QTest::newRow("no picture, auto") << DecodingMode::auto_ << true << false << true;
    QTest::newRow("no picture, software already")
        << DecodingMode::software << true << false << false;
    QTest::newRow("picture") << DecodingMode::auto_ << true << true << false;
    QTest::newRow("not playing") << DecodingMode::auto_ << false << false << false;
}

void TestRecoveryPolicy::blackFrameFallback()
{
    QFETCH(DecodingMode, userMode);
    QFETCH(bool, playing);
    QFETCH(bool, hasPicture);
    QFETCH(bool, reopens);

    RecoveryPolicy policy;
    QCOMPARE(policy.takeBlackFrameFallback(userMode, playing, hasPicture), reopens);
    if (!reopens)
        return;
    QCOMPARE(policy.decodingInForce(userMode), DecodingMode::software);
    QVERIFY(!policy.takeBlackFrameFallback(userMode, playing, hasPicture));
}

void TestRecoveryPolicy::debounces_data()
{
    QTest::addColumn<QList<DebounceEvent>>("events");
    QTest::addColumn<QStringList>("failures");

    using E = DebounceEvent;
    const QString live = QString::fromLatin1(FailureDebouncer::kLiveStreamEndedText);

    QTest::newRow("one line, engine stopped")
        << QList<E>{{0, E::stopped, {}}, {0, E::error, "Failed to open"}}
        << QStringList{failureAt(800, "Failed to open")};
    QTest::newRow("lines within the window form one failure")
        << QList<E>{{0, E::stopped, {}},
                    {0, E::error, "http: HTTP error 404 Not Found"},
                    {10, E::error, "Failed to open x"},
                    {799, E::error, "end of file: loading failed"}}
        << QStringList{failureAt(
               800,
               "http: HTTP error 404 Not Found\nFailed to open x\nend of file: loading failed")};
    QTest::newRow("a line after the window starts another failure")
        << QList<E>{{0, E::stopped, {}}, {0, E::error, "a"}, {900, E::error, "b"}}
        << QStringList{failureAt(800, "a"), failureAt(1700, "b")};
    QTest::newRow("steady lines cannot hold a failure back")
        << QList<E>{{0, E::stopped, {}},
                    {0, E::error, "a"},
                    {500, E::error, "b"},
                    {1000, E::error, "c"},
                    {1500, E::error, "d"}}
        << QStringList{failureAt(800, "a\nb"), failureAt(1800, "c\nd")};
    QTest::newRow("playback within the window: a hiccup")
        << QList<E>{{0, E::stopped, {}}, {0, E::error, "a"}, {700, E::playing, {}}}
        << QStringList{};
    QTest::newRow("errors while playing are ignored")
        << QList<E>{{0, E::playing, {}}, {0, E::error, "http: Will reconnect"}} << QStringList{};
    QTest::newRow("playing stopped inside the window")
        << QList<E>{{0, E::playing, {}},
                    {0, E::error, "Stream ends prematurely"},
                    {300, E::stopped, {}}}
        << QStringList{failureAt(800, "Stream ends prematurely")};
    QTest::newRow("end of a live stream is a failure with the lines around it")
        << QList<E>{{0, E::playing, {}},
                    {0, E::error, "http: Stream ends prematurely"},
                    {200, E::liveStreamEnd, {}}}
        << QStringList{failureAt(800, "http: Stream ends prematurely\n" + live)};
    QTest::newRow("end of a live stream alone")
        << QList<E>{{0, E::stopped, {}}, {100, E::liveStreamEnd, {}}}
        << QStringList{failureAt(900, live)};
    QTest::newRow("cleared when the engine is replaced")
        << QList<E>{{0, E::stopped, {}}, {0, E::error, "a"}, {400, E::clear, {}}} << QStringList{};
}

void TestRecoveryPolicy::debounces()
{
    QFETCH(QList<DebounceEvent>, events);

    ManualClock clock;
    bool playing = false;
    FailureDebouncer debouncer([&playing] { return playing; }, clock.createTimer());
    QStringList failures;
    connect(&debouncer, &FailureDebouncer::failed, this,
            [&](const QString &text) { failures << failureAt(int(clock.now().count()), text); });

    for (const DebounceEvent &event : events) {
        clock.advanceTo(std::chrono::milliseconds(event.atMs));
        switch (event.kind) {
        case DebounceEvent::error:
            debouncer.addError(event.line);
            break;
        case DebounceEvent::liveStreamEnd:
            debouncer.addLiveStreamEnd();
            break;
        case DebounceEvent::playing:
            playing = true;
            break;
        case DebounceEvent::stopped:
            playing = false;
            break;
        case DebounceEvent::clear:
            debouncer.clear();
            break;
        }
    }
    clock.advance(10s);
    QTEST(failures, "failures");
}

void TestRecoveryPolicy::detectsStalls_data()
{
    QTest::addColumn<QList<EngineEvent>>("events");
    QTest::addColumn<int>("untilMs");
    QTest::addColumn<QStringList>("stalls");

    using E = EngineEvent;
    const QString buffering = QString::fromLatin1(StallDetector::kBufferingTimeoutText);
    const QString frozen = QString::fromLatin1(StallDetector::kFrozenPositionText);

    QTest::newRow("buffering for 12 s") << QList<E>{{0, E::playing}, {0, E::buffering}} << 20000
                                        << QStringList{failureAt(12000, buffering)};
    QTest::newRow("buffering that ends in time")
        << QList<E>{{0, E::playing}, {0, E::buffering}, {11000, E::flowing}} +
               advancing(11000, 40000)
        << 40000 << QStringList{};
    QTest::newRow("buffering again restarts the time-out")
        << QList<E>{{0, E::playing}, {0, E::buffering}, {5000, E::flowing}, {5500, E::buffering}}
        << 20000 << QStringList{failureAt(17500, buffering)};
    QTest::newRow("position frozen from the start: third tick")
        << QList<E>{{0, E::playing}, {0, E::flowing}} << 60000
        << QStringList{failureAt(18000, frozen)};
    QTest::newRow("position advancing")
        << QList<E>{{0, E::playing}, {0, E::flowing}} + advancing(0, 60000) << 60000
        << QStringList{};
    QTest::newRow("position freezes after 10 s")
        << QList<E>{{0, E::playing}, {0, E::flowing}} + advancing(0, 10000) << 60000
        << QStringList{failureAt(30000, frozen)};
    QTest::newRow("ticks while buffering do not count")
        << QList<E>{{0, E::playing}, {0, E::flowing}, {5000, E::buffering}, {13000, E::flowing}}
        << 60000 << QStringList{failureAt(30000, frozen)};
    QTest::newRow("paused: no watchdog")
        << QList<E>{{0, E::playing}, {0, E::flowing}, {1000, E::stopped}} << 60000 << QStringList{};
}

void TestRecoveryPolicy::detectsStalls()
{
    QFETCH(QList<EngineEvent>, events);

    ManualClock clock;
    StallDetector::EngineState engine;
    StallDetector detector([&engine] { return engine; }, clock.createTimer(), clock.createTimer());
    QStringList stalls;
    connect(&detector, &StallDetector::stalled, this,
            [&](const QString &text) { stalls << failureAt(int(clock.now().count()), text); });

    for (const EngineEvent &event : events) {
        clock.advanceTo(std::chrono::milliseconds(event.atMs));
        switch (event.kind) {
        case EngineEvent::playing:
        case EngineEvent::stopped:
            engine.playing = event.kind == EngineEvent::playing;
            detector.playingChanged(engine.playing);
            break;
        case EngineEvent::buffering:
        case EngineEvent::flowing:
            engine.buffering = event.kind == EngineEvent::buffering;
            detector.bufferingChanged(engine.buffering);
            break;
        case EngineEvent::position:
            engine.position = event.value;
            break;
        }
    }
    QFETCH(int, untilMs);
    clock.advanceTo(std::chrono::milliseconds(untilMs));
    QTEST(stalls, "stalls");
}

void TestRecoveryPolicy::errorCardTexts_data()
{
    QTest::addColumn<std::optional<PlaybackErrorCode>>("code");
    QTest::addColumn<QString>("title");

    QTest::newRow("auth") << std::optional(PlaybackErrorCode::authFailed) << "Subscription issue";
    QTest::newRow("offline") << std::optional(PlaybackErrorCode::streamOffline)
                             << "Channel unavailable";
    QTest::newRow("codec shares the generic text")
        << std::optional(PlaybackErrorCode::unsupportedCodec) << "Unable to play this stream";
    QTest::newRow("none") << std::optional<PlaybackErrorCode>() << "Unable to play this stream";
}

void TestRecoveryPolicy::errorCardTexts()
{
    QFETCH(std::optional<PlaybackErrorCode>, code);
    QTEST(classifyError(code).title, "title");
}

QTEST_GUILESS_MAIN(TestRecoveryPolicy)
#include "test_recovery_policy.moc"
