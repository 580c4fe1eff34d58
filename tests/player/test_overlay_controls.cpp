/*
 * Checks when the player's overlay controls show, hide and report changes, without waiting in real
 * time. Most tests build an OverlayControls whose timers come from a ManualClock, call it as a
 * page would, then advance the clock to just before and exactly onto a deadline. Timers fire only
 * as far as the test moves the clock, so the order of calls and advances is part of what is
 * checked. The test of the stream texts needs no clock, because it reads the result straight after
 * setting the transport.
 */
#include "manual_clock.h"
#include "screens/player/overlay_controls.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

// The overlay's timing on a clock moved by hand.
class TestOverlayControls : public QObject
{
    Q_OBJECT

private slots:
    void hidesAfterTheDelayUnlessHeldOpen_data();
    void hidesAfterTheDelayUnlessHeldOpen();
    void indicatorsAndMessageGoAfterTheirTime();
    void transportReadsTheStream_data();
    void transportReadsTheStream();
    void endOfAMovieKeepsTheControls();
    void hiddenControlsHearOfThePositionWhenShown();
    void stoppedControlsStayStill();
};

void TestOverlayControls::hidesAfterTheDelayUnlessHeldOpen_data()
{
    QTest::addColumn<bool>("heldOpen");
    QTest::addColumn<bool>("visibleAfterDelay");
    QTest::newRow("nothing open: hidden 5 s after the last activity") << false << false;
    QTest::newRow("a panel open: the controls stay") << true << true;
}

void TestOverlayControls::hidesAfterTheDelayUnlessHeldOpen()
{
    QFETCH(bool, heldOpen);
    QFETCH(bool, visibleAfterDelay);
    ManualClock clock;
    // The factory captures the clock by reference, so the clock has to be declared first: locals
    // are destroyed in reverse order and it then outlives the controls.
    OverlayControls controls([&] { return clock.createTimer(); });
    controls.setHeldOpen(heldOpen);
    controls.showForActivity();
    clock.advance(4999ms);
    QVERIFY(controls.isVisible());
    // This reaches 5000 ms exactly, so together with the check at 4999 ms it pins the delay to the
    // millisecond.
    clock.advance(1ms);
    QCOMPARE(controls.isVisible(), visibleAfterDelay);
    // Activity brings them back and starts the delay again.
    controls.showForActivity();
    QVERIFY(controls.isVisible());
    clock.advance(3s);
    controls.showForActivity();
    // Now 6 s have passed since the first of these two activities but only 3 s since the second. A
    // delay that was not restarted would have hidden the controls by here; the next 2 s complete
    // the new 5 s.
    clock.advance(3s);
    QVERIFY(controls.isVisible());
    clock.advance(2s);
    QCOMPARE(controls.isVisible(), visibleAfterDelay);
}

void TestOverlayControls::indicatorsAndMessageGoAfterTheirTime()
{
    ManualClock clock;
    OverlayControls controls([&] { return clock.createTimer(); });
    QSignalSpy volumes(&controls, &OverlayControls::volumeRequested);
    // A drag of 200 over a height of 400 is half of it, and the one request expected from it is
    // 50.
    controls.dragVolume(200, 400);
    controls.dragBrightness(-100, 400);
    controls.showMessage(QStringLiteral("Resumed from 12:05"));
    QCOMPARE(volumes.size(), 1);
    QCOMPARE(volumes.first().first().toDouble(), 50.0);
    QVERIFY(controls.volumeIndicatorVisible() && controls.brightnessIndicatorVisible());
    clock.advance(1199ms);
    controls.dragVolume(-40, 400);
    clock.advance(1ms);
    // The brightness indicator goes 1200 ms after its last step; the volume one was moved on.
    QVERIFY(controls.volumeIndicatorVisible());
    QVERIFY(!controls.brightnessIndicatorVisible());
    // The second volume drag came at 1199 ms, so its indicator is due at 1199 + 1200 = 2399 ms,
    // which is where the clock now stands.
    clock.advance(1199ms);
    QVERIFY(!controls.volumeIndicatorVisible());
    QVERIFY(controls.message().isEmpty());
    QVERIFY(!controls.hasActiveTimer());
}

void TestOverlayControls::transportReadsTheStream_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<bool>("seekable");
    QTest::addColumn<QString>("positionText");
    QTest::addColumn<QString>("durationText");
    // 725.4 s drops its fraction and reads 12:05, with no hour part below one hour; 6000 s is
    // 1:40:00.
    QTest::newRow("movie") << false << 725.4 << 6000.0 << true << "12:05"
                           << "1:40:00";
    QTest::newRow("movie before its duration is known") << false << 0.0 << 0.0 << false << "00:00"
                                                        << "00:00";
    QTest::newRow("live source without a duration") << true << 31.0 << 0.0 << false << "00:31"
                                                    << "00:00";
    // A duration alone must not make a live source seekable, though its text is still shown.
    QTest::newRow("live source with an estimated duration")
        << true << 31.0 << 36.0 << false << "00:31"
        << "00:36";
}

void TestOverlayControls::transportReadsTheStream()
{
    QFETCH(bool, live);
    QFETCH(double, position);
    QFETCH(double, duration);
    OverlayControls controls;
    controls.setLive(live);
    controls.setTransport({position, duration, true, false, false});
    // QTEST compares with the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(controls.isSeekable(), "seekable");
    QTEST(controls.positionText(), "positionText");
    QTEST(controls.durationText(), "durationText");
}

void TestOverlayControls::endOfAMovieKeepsTheControls()
{
    ManualClock clock;
    OverlayControls controls([&] { return clock.createTimer(); });
    controls.showForActivity();
    clock.advance(6s);
    QVERIFY(!controls.isVisible());
    // keep-open stops a frame short of the end; the position reads as the duration.
    controls.setTransport({5999.96, 6000, false, false, true});
    // Reaching the end brings hidden controls back without any activity call.
    QVERIFY(controls.isVisible());
    // Merely dropping the fraction of 5999.96 would give 1:39:59.
    QCOMPARE(controls.positionText(), QStringLiteral("1:40:00"));
    // Twelve times the usual delay, to show that no hiding is pending.
    clock.advance(60s);
    QVERIFY(controls.isVisible());
    // Playing again lets them hide as usual.
    controls.setTransport({0, 6000, true, false, false});
    controls.showForActivity();
    clock.advance(5s);
    QVERIFY(!controls.isVisible());
}

void TestOverlayControls::hiddenControlsHearOfThePositionWhenShown()
{
    ManualClock clock;
    OverlayControls controls([&] { return clock.createTimer(); });
    controls.setTransport({10, 6000, true, false, false});
    controls.showForActivity();
    clock.advance(5s);
    QVERIFY(!controls.isVisible());
    // The spy starts only after the controls have hidden, so the earlier setTransport is not in
    // its counts.
    QSignalSpy changed(&controls, &OverlayControls::transportChanged);
    controls.setTransport({11, 6000, true, false, false});
    controls.setTransport({12, 6000, true, false, false});
    QCOMPARE(changed.size(), 0);
    // The position is stored even while its signal is held back.
    QCOMPARE(controls.position(), 12.0);
    // Anything but the position is told at once.
    controls.setTransport({13, 6000, false, true, false});
    QCOMPARE(changed.size(), 1);
    // Only the position differs from the previous call, so the count stays at 1.
    controls.setTransport({14, 6000, false, true, false});
    QCOMPARE(changed.size(), 1);
    // Showing the controls sends one signal for the held-back position, and the text then reads
    // the latest value, 14.
    controls.showForActivity();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(controls.positionText(), QStringLiteral("00:14"));
    // Shown, every new position is told.
    controls.setTransport({15, 6000, false, true, false});
    QCOMPARE(changed.size(), 3);
}

void TestOverlayControls::stoppedControlsStayStill()
{
    ManualClock clock;
    OverlayControls controls([&] { return clock.createTimer(); });
    controls.showForActivity();
    controls.dragVolume(10, 100);
    controls.showMessage(QStringLiteral("x"));
    // Activity, a volume drag and a message have each asked for something timed; one stop has to
    // end all of it.
    controls.stop();
    QVERIFY(!controls.hasActiveTimer());
    // Activity arriving after stop must not start the hide delay again.
    controls.showForActivity();
    QVERIFY(!controls.hasActiveTimer());
}

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestOverlayControls)
#include "test_overlay_controls.moc"
