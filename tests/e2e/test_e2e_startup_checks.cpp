#include <QProcess>
#include <QtTest>
#include <mpv/client.h>

// The real program against a broken installation.
class TestE2eStartupChecks : public QObject
{
    Q_OBJECT

private slots:
    void unusableLibmpvEndsBeforeAnyWindow_data();
    void unusableLibmpvEndsBeforeAnyWindow();
};

namespace {

const QString kPlayer = QStringLiteral(TAVRIN_PLAYER);

// Runs the player in a mount namespace of its own where libmpv's file is an empty device:
// the library is missing for this one process only.
QStringList withoutLibmpv()
{
    const QString library =
        QStringLiteral(TAVRIN_LIBMPV_DIR "/libmpv.so.%1").arg(MPV_CLIENT_API_VERSION >> 16);
    return {QStringLiteral("--mount"),
            QStringLiteral("sh"),
            QStringLiteral("-c"),
            QStringLiteral("mount --bind /dev/null \"$(readlink -f \"$1\")\" && exec \"$2\""),
            QStringLiteral("sh"),
            library,
            kPlayer};
}

bool canMakeMountNamespace()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

} // namespace

void TestE2eStartupChecks::unusableLibmpvEndsBeforeAnyWindow_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("preload");

    QTest::newRow("another client API generation")
        << kPlayer << QStringList() << QStringLiteral(TAVRIN_MPV_STAND_IN);
    // libmpv loads with the first stream: the check before the window must find it missing
    // without loading it.
    QTest::newRow("library missing") << QStringLiteral("unshare") << withoutLibmpv() << QString();
}

// Without the check before the window, the program stayed open with an empty window: it
// would never end here by itself.
void TestE2eStartupChecks::unusableLibmpvEndsBeforeAnyWindow()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, preload);
    if (program != kPlayer && !canMakeMountNamespace())
        QSKIP("no mount namespace for hiding libmpv here");
    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!preload.isEmpty())
        environment.insert(QStringLiteral("LD_PRELOAD"), preload);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    player.setProcessEnvironment(environment);
    player.start(program, arguments);
    QVERIFY(player.waitForStarted());
    const bool ended = player.waitForFinished(60'000);
    if (!ended) {
        player.kill();
        player.waitForFinished();
    }
    const QString errors = QString::fromLocal8Bit(player.readAllStandardError());
    QVERIFY2(ended, qPrintable(errors));
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), 1);
    QVERIFY2(errors.contains(QLatin1String("Required library libmpv")), qPrintable(errors));
}

QTEST_GUILESS_MAIN(TestE2eStartupChecks)
#include "test_e2e_startup_checks.moc"
