#include <QProcess>
#include <QtTest>

// The real program against a broken installation.
class TestE2eStartupChecks : public QObject
{
    Q_OBJECT

private slots:
    void unusableLibmpvEndsBeforeAnyWindow();
};

// Without the check before the window, the program stayed open with an empty window: it
// would never end here by itself.
void TestE2eStartupChecks::unusableLibmpvEndsBeforeAnyWindow()
{
    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAVRIN_MPV_STAND_IN));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    player.setProcessEnvironment(environment);
    player.start(QStringLiteral(TAVRIN_PLAYER), {});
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
