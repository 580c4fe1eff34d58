/*
 * Reads the process's own memory map to show when the libmpv library is loaded: not by the
 * start-up check, but once the first engine exists.
 */
#include "platform/media_engine_library.h"
#include "player/mpv_engine.h"
#include "player/playback_tuning.h"

#include <QFile>
#include <QtTest>

// libmpv and its two hundred libraries load with the first engine, not with the program.
class TestMediaEngineLibrary : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay the first slot: Qt Test runs slots in declaration order, and a library that an
    // engine has mapped would fail its opening check.
    void startUpCheckLeavesLibmpvUnloaded();
    void firstEngineLoadsLibmpv();
};

namespace {

bool libmpvMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libmpv.so");
}

} // namespace

void TestMediaEngineLibrary::startUpCheckLeavesLibmpvUnloaded()
{
    QVERIFY(!libmpvMapped());
    QCOMPARE(MediaEngineLibrary::initialise(), QString());
    QVERIFY(!libmpvMapped());
}

void TestMediaEngineLibrary::firstEngineLoadsLibmpv()
{
    MpvEngine engine(PlaybackTuning::bufferBytes(StreamMode::balanced));
    QCOMPARE(engine.creationError(), QString());
    QVERIFY(libmpvMapped());
}

QTEST_GUILESS_MAIN(TestMediaEngineLibrary)
#include "test_media_engine_library.moc"
