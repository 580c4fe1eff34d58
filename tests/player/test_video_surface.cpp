/*
 * Plays a short clip from a local server into a VideoSurface inside a bare window and judges the
 * result by pixels grabbed from that window. Each test starts with a new server, window, surface
 * and engine, sets up the surface, starts playback and then polls, since frames arrive
 * asynchronously. Besides the picture's fit and orientation, the tests cover drawing beneath the
 * scene, the reuse of a found decoder, screensaver calls, and releasing the engine with the window
 * shown or hidden. The engine's release has to finish before the engine and then the window are
 * destroyed.
 */
#include "player/hardware_decoding_probe.h"
#include "player/mpv_engine.h"
#include "player/playback_tuning.h"
#include "player/recovery_policy.h"
#include "player/video_surface.h"
#include "support/stream_server.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <memory>

namespace {

// Longer than the default wait of Qt Test, which is five seconds, for steps that depend on
// decoding.
constexpr int kPlaybackTimeoutMs = 20000;
// The clip is 320x240 (4:3); a 2:1 surface shows bars beside it when the whole picture fits.
constexpr QSize kWideWindow{640, 320};

// Leaves some room above pure black, so small rounding in colour conversion does not turn a bar
// into picture.
bool isDark(QRgb pixel)
{
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// Stands in for the desktop's screensaver on the test session bus and counts the calls.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Plain counters are enough: the tests look at how often each call came, not at the arguments.
    int inhibits = 0;
    int uninhibits = 0;

public slots:
    // The cookie returned is the running count, 1 for the first call and 2 for the second, so each
    // inhibition gets a different one. UnInhibit counts without checking it.
    uint Inhibit(const QString &, const QString &) { return uint(++inhibits); }
    void UnInhibit(uint) { ++uninhibits; }
};

// An item above the surface: it stays on top wherever the picture is drawn.
class WhitePatch : public QQuickPaintedItem
{
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    void paint(QPainter *painter) override { painter->fillRect(boundingRect(), Qt::white); }
};

} // namespace

class TestVideoSurface : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rendersFirstFrame();
    void fitsThePicture_data();
    void fitsThePicture();
    void drawsBeneathTheScene_data();
    void drawsBeneathTheScene();
    void stopsDrawingBeneathWhenItNoLongerFillsTheWindow();
    void releaseWaitsForTheRenderContext();
    void automaticDecodingIsProbedOncePerProcess();
    void playsInAWindowThatIsNotShown();
    void releasesInAWindowHiddenWhilePlaying();
    void keepsTheDisplayAwakeWhilePlaying();

private:
    // The offscreen platform has no OpenGL here, so the same tests run against the software path
    // there and some expectations change with it.
    VideoSurface::Backend expectedBackend() const;
    bool startPlayback();
    QImage grab() const;

    // Reverse destruction order matches cleanup(): engine, window, server. m_surface is not owned
    // here; its parent, the window's content item, deletes it, so the pointer is valid only
    // between init() and the window's reset.
    std::unique_ptr<StreamServer> m_server;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<MpvEngine> m_engine;
    VideoSurface *m_surface = nullptr;
};

VideoSurface::Backend TestVideoSurface::expectedBackend() const
{
    return QGuiApplication::platformName() == QLatin1String("offscreen")
               ? VideoSurface::Backend::Software
               : VideoSurface::Backend::OpenGL;
}

void TestVideoSurface::init()
{
    m_server = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(kWideWindow);
    m_window->setColor(Qt::black);
    // Parented to the content item, which makes it part of the scene and hands over its ownership.
    // It covers the whole window, a condition for drawing beneath the scene.
    m_surface = new VideoSurface(m_window->contentItem());
    m_surface->setSize(kWideWindow);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The backend is settled only once the scene graph is running, hence the wait for exposure and
    // then the polling, both before an engine is attached.
    QTRY_COMPARE(m_surface->backend(), expectedBackend());
    m_engine = std::make_unique<MpvEngine>(PlaybackTuning::bufferBytes(StreamMode::balanced));
    QVERIFY2(m_engine->isValid(), qPrintable(m_engine->creationError()));
}

void TestVideoSurface::cleanup()
{
    // A test that released its own engine has already reset the pointer, and then there is nothing
    // left to wait for.
    if (m_engine) {
        const QFuture<void> destroyed = m_engine->release();
        // Waits with the event loop running instead of blocking on the future, so events that the
        // release may depend on are still delivered.
        QVERIFY(QTest::qWaitFor([&] { return destroyed.isFinished(); }, kPlaybackTimeoutMs));
    }
    m_engine.reset();
    m_window.reset();
    m_server.reset();
}

// Returns true only if the first frame came in time and was announced exactly once. The spy is
// created before the engine is attached, so that no early signal escapes the count.
bool TestVideoSurface::startPlayback()
{
    QSignalSpy firstFrame(m_surface, &VideoSurface::firstFrameRendered);
    m_surface->setEngine(m_engine.get());
    m_engine->open(m_server->transportStreamUrl().toString(),
                   {{QStringLiteral("User-Agent"), RecoveryPolicy::kBrowserUserAgent}});
    return firstFrame.wait(kPlaybackTimeoutMs) && firstFrame.size() == 1;
}

QImage TestVideoSurface::grab() const
{
    return m_window->grabWindow();
}

void TestVideoSurface::rendersFirstFrame()
{
    QVERIFY(startPlayback());
    QVERIFY(m_surface->isFrameShown());
    QTRY_COMPARE(m_engine->pictureSize(), QSize(320, 240));
    // The picture itself arrives, not just a black frame.
    QTRY_VERIFY_WITH_TIMEOUT(
        !isDark(grab().pixel(kWideWindow.width() / 2, kWideWindow.height() / 2)),
        kPlaybackTimeoutMs);
    // The right way up: testsrc2's red bar starts under the time code in the top left corner.
    const QImage picture = grab();
    // The fitted picture is 320 * 4 / 3, about 426 wide, and centred, so it starts near x = 320 -
    // 213 = 107; 16 more gives 123, just inside it. Red at y = 312 and not at y = 8 rules out a
    // picture drawn upside down.
    const int redBar = kWideWindow.width() / 2 - kWideWindow.height() * 2 / 3 + 16;
    QVERIFY(isRed(picture.pixel(redBar, kWideWindow.height() - 8)));
    QVERIFY(!isRed(picture.pixel(redBar, 8)));
    const QString name = expectedBackend() == VideoSurface::Backend::OpenGL
                             ? QStringLiteral("video_surface_opengl.png")
                             : QStringLiteral("video_surface_software.png");
    grab().save(QDir(QStringLiteral(TAVRIN_ARTIFACTS_DIR)).filePath(name));
}

void TestVideoSurface::fitsThePicture_data()
{
    QTest::addColumn<VideoSurface::Fit>("fit");
    QTest::addColumn<bool>("barsBeside");

    // At 640x320, Contain leaves bars of about 107 pixels on each side, so x = 4 lies in a bar.
    // Cover crops and Fill stretches, and both put picture there.
    QTest::newRow("contain") << VideoSurface::Fit::Contain << true;
    QTest::newRow("cover") << VideoSurface::Fit::Cover << false;
    QTest::newRow("fill") << VideoSurface::Fit::Fill << false;
}

void TestVideoSurface::fitsThePicture()
{
    QFETCH(VideoSurface::Fit, fit);
    QFETCH(bool, barsBeside);

    m_surface->setFit(fit);
    QVERIFY(startPlayback());
    const QPoint leftEdge(4, kWideWindow.height() / 2);
    const QPoint centre(kWideWindow.width() / 2, kWideWindow.height() / 2);
    // The centre is checked first because a window without a picture is dark at its edge too, and
    // the Contain row would pass before anything had been drawn.
    QTRY_VERIFY_WITH_TIMEOUT(!isDark(grab().pixel(centre)), kPlaybackTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(isDark(grab().pixel(leftEdge)), barsBeside, kPlaybackTimeoutMs);
}

// Drawing beneath needs all three conditions together: it is asked for, the surface fills the
// window, and it is fully opaque. The last three rows break one condition each.
void TestVideoSurface::drawsBeneathTheScene_data()
{
    QTest::addColumn<bool>("wanted");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<bool>("beneath");

    const QSizeF whole(kWideWindow);
    QTest::newRow("asked, filling the window") << true << whole << 1.0 << true;
    QTest::newRow("not asked") << false << whole << 1.0 << false;
    QTest::newRow("half the window")
        << true << QSizeF(whole.width() / 2, whole.height()) << 1.0 << false;
    QTest::newRow("translucent") << true << whole << 0.5 << false;
}

void TestVideoSurface::drawsBeneathTheScene()
{
    QFETCH(bool, wanted);
    QFETCH(QSizeF, size);
    QFETCH(qreal, opacity);
    QFETCH(bool, beneath);

    // Created after the surface, so as a later sibling it is stacked above it. Point (8, 8) must
    // stay white whichever way the picture is drawn; otherwise the black bar would show there.
    auto *patch = new WhitePatch(m_window->contentItem());
    patch->setSize({24, 24});
    m_surface->setUnderSceneWanted(wanted);
    m_surface->setSize(size);
    m_surface->setOpacity(opacity);
    QVERIFY(startPlayback());
    // The software backend never draws beneath, so there each row expects false.
    QTRY_COMPARE(m_surface->drawsUnderScene(),
                 beneath && expectedBackend() == VideoSurface::Backend::OpenGL);
    const QPoint centre(int(size.width()) / 2, int(size.height()) / 2);
    QTRY_VERIFY_WITH_TIMEOUT(!isDark(grab().pixel(centre)), kPlaybackTimeoutMs);
    const QImage picture = grab();
    QCOMPARE(picture.pixel(8, 8), qRgb(255, 255, 255));
    // The red bar's place is worked out for a full-size surface. Half opacity over black would
    // also bring even full red down to about 127, below the 200 that isRed() asks for.
    if (size == QSizeF(kWideWindow) && opacity == 1.0) {
        const int redBar = kWideWindow.width() / 2 - kWideWindow.height() * 2 / 3 + 16;
        QVERIFY(isRed(picture.pixel(redBar, kWideWindow.height() - 8)));
        QVERIFY(!isRed(picture.pixel(redBar, 8)));
    }
    if (beneath) {
        grab().save(QDir(QStringLiteral(TAVRIN_ARTIFACTS_DIR))
                        .filePath(QStringLiteral("video_surface_beneath_scene.png")));
    }
}

void TestVideoSurface::stopsDrawingBeneathWhenItNoLongerFillsTheWindow()
{
    if (expectedBackend() != VideoSurface::Backend::OpenGL)
        QSKIP("Only an OpenGL scene graph draws beneath the scene.");
    // Starts from the state in which drawing beneath is in use, so the resize has to switch it off
    // during playback, not merely prevent it at the start.
    m_surface->setUnderSceneWanted(true);
    QVERIFY(startPlayback());
    QTRY_VERIFY(m_surface->drawsUnderScene());
    m_surface->setWidth(kWideWindow.width() / 2.0);
    QTRY_VERIFY(!m_surface->drawsUnderScene());
    // The picture now fits the left half; the right half is the window's own black.
    QTRY_VERIFY_WITH_TIMEOUT(
        !isDark(grab().pixel(kWideWindow.width() / 4, kWideWindow.height() / 2)),
        kPlaybackTimeoutMs);
    // At 480 of 640 the point lies outside the narrowed surface. A picture still drawn across the
    // whole window would show here.
    QVERIFY(isDark(grab().pixel(kWideWindow.width() * 3 / 4, kWideWindow.height() / 2)));
}

// Release is asked for while the surface still holds a render context. When the future finishes,
// the surface must have let go of the engine and of the display inhibition.
void TestVideoSurface::releaseWaitsForTheRenderContext()
{
    QVERIFY(startPlayback());
    const QFuture<void> destroyed = m_engine->release();
    QVERIFY(QTest::qWaitFor([&] { return destroyed.isFinished(); }, kPlaybackTimeoutMs));
    QCOMPARE(m_surface->engine(), nullptr);
    QVERIFY(!m_surface->isDisplayKeptAwake());
    // Marks the engine as gone, so cleanup() does not release it a second time.
    m_engine.reset();
}

void TestVideoSurface::automaticDecodingIsProbedOncePerProcess()
{
    // The finding is kept for the whole process, so one left by an earlier test is dropped first.
    // The same call at the end keeps this result from reaching later tests.
    HardwareDecodingProbe::forget();
    m_engine->applyTuning(DecodingMode::auto_, StreamMode::balanced);
    QCOMPARE(m_engine->mpvProperty(QStringLiteral("hwdec")), QStringLiteral("auto"));
    QVERIFY(startPlayback());
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->pictureSize().isValid(), kPlaybackTimeoutMs);
    // The clip is H.264, which libmpv tries in hardware: what it decodes with is what the
    // machine has, an API or none.
    const QString found = m_engine->mpvProperty(QStringLiteral("hwdec-current"));
    QVERIFY(!found.isEmpty());
    // What the first engine ended up with becomes the automatic value. "no" is a valid finding as
    // well, meaning software decoding, which is why only an empty string is ruled out above.
    QCOMPARE(HardwareDecodingProbe::automaticValue(), found);

    // A second engine that never plays anything: its "hwdec" can match only because the finding is
    // shared outside the engine that made it.
    MpvEngine next(PlaybackTuning::bufferBytes(StreamMode::balanced));
    next.applyTuning(DecodingMode::auto_, StreamMode::balanced);
    QCOMPARE(next.mpvProperty(QStringLiteral("hwdec")), found);
    // The user's own choice still wins over what was found.
    next.applyTuning(DecodingMode::hardware, StreamMode::balanced);
    QCOMPARE(next.mpvProperty(QStringLiteral("hwdec")),
             PlaybackTuning::hwdec(DecodingMode::hardware));
    next.applyTuning(DecodingMode::software, StreamMode::balanced);
    QCOMPARE(next.mpvProperty(QStringLiteral("hwdec")), QStringLiteral("no"));
    HardwareDecodingProbe::forget();
}

void TestVideoSurface::playsInAWindowThatIsNotShown()
{
    // No frame is drawn, so no render context comes; the stream must start all the same.
    m_window->hide();
    m_surface->setEngine(m_engine.get());
    m_engine->open(m_server->transportStreamUrl().toString(), {});
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->position() > 0.5, kPlaybackTimeoutMs);
    const QFuture<void> destroyed = m_engine->release();
    QVERIFY(QTest::qWaitFor([&] { return destroyed.isFinished(); }, kPlaybackTimeoutMs));
    m_engine.reset();
}

void TestVideoSurface::releasesInAWindowHiddenWhilePlaying()
{
    // The last window closing quits the application, whose player first releases its engine.
    QVERIFY(startPlayback());
    m_window->hide();
    // Waits until the window has really stopped being exposed, so the release is tested without
    // further frames to help it along.
    QTRY_VERIFY(!m_window->isExposed());
    const QFuture<void> destroyed = m_engine->release();
    QVERIFY(QTest::qWaitFor([&] { return destroyed.isFinished(); }, kPlaybackTimeoutMs));
    m_engine.reset();
}

void TestVideoSurface::keepsTheDisplayAwakeWhilePlaying()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        QSKIP("needs a session bus (scripts/with-test-session)");
    // Lives on the stack, so it is taken off the bus again at the end of the test.
    FakeScreenSaver screenSaver;
    // The object is exported before the name is claimed, so a caller that finds the service also
    // finds something to answer it.
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                               QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

    QVERIFY(startPlayback());
    // Counts are cumulative: playing gives one inhibition, pausing ends it, resuming makes a
    // second, and release ends that one too. Each inhibition is thus paired with one end.
    QTRY_COMPARE(screenSaver.inhibits, 1);
    m_engine->pause();
    QTRY_COMPARE(screenSaver.uninhibits, 1);
    m_engine->play();
    QTRY_COMPARE(screenSaver.inhibits, 2);
    const QFuture<void> destroyed = m_engine->release();
    QTRY_COMPARE(screenSaver.uninhibits, 2);
    QVERIFY(QTest::qWaitFor([&] { return destroyed.isFinished(); }, kPlaybackTimeoutMs));
    m_engine.reset();

    bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

int main(int argc, char **argv)
{
    // Must precede the first window; the scene graph falls back to software where the
    // platform has no OpenGL.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // Set after the application object, which may take over the environment's locale; libmpv will
    // not start with a decimal separator other than a point.
    std::setlocale(LC_NUMERIC, "C");
    TestVideoSurface test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_video_surface.moc"
