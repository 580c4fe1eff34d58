/*
 * Tests how the scene graph API is chosen, in two halves that meet in SceneGraphChoice::Facts.
 * choose() gets facts from a table, while observe() gathers them from a temporary device directory
 * or from the process environment. Keeping the halves apart lets the table cover combinations that
 * the machine running the tests does not have.
 */
#include "platform/scene_graph_choice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Api = QSGRendererInterface::GraphicsApi;
// QTest keeps data columns as QVariant, so addColumn and QFETCH need the enum as a metatype.
Q_DECLARE_METATYPE(Api)

class TestSceneGraphChoice : public QObject
{
    Q_OBJECT

private slots:
    void choosesFromTheFacts_data();
    void choosesFromTheFacts();
    void findsAGraphicsDevice_data();
    void findsAGraphicsDevice();
    void readsWhatTheUserAsked();
};

void TestSceneGraphChoice::choosesFromTheFacts_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("softwareOpenGL");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<Api>("expected");

    QTest::newRow("a graphics device") << true << false << QString() << Api::OpenGL;
    QTest::newRow("no graphics device") << false << false << QString() << Api::Software;
    QTest::newRow("software OpenGL asked for") << true << true << QString() << Api::Software;
    QTest::newRow("software renderer asked for")
        << true << false << QStringLiteral("software") << Api::Software;
    // libmpv draws with OpenGL whichever graphics API the user named.
    QTest::newRow("a graphics API asked for without a device")
        << false << false << QStringLiteral("rhi") << Api::OpenGL;
    // A named backend is the strongest fact: "rhi" gives OpenGL despite the missing device above
    // and despite the software flag here.
    QTest::newRow("asked for wins over software OpenGL")
        << true << true << QStringLiteral("rhi") << Api::OpenGL;
}

void TestSceneGraphChoice::choosesFromTheFacts()
{
    QFETCH(bool, device);
    QFETCH(bool, softwareOpenGL);
    QFETCH(QString, asked);
    QFETCH(Api, expected);
    // The facts go in by position and the first two are both bool, so swapping them would still
    // compile.
    QCOMPARE(SceneGraphChoice::choose({device, softwareOpenGL, asked}), expected);
}

void TestSceneGraphChoice::findsAGraphicsDevice_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("reachable");

    QTest::newRow("nothing") << QStringList() << false;
    QTest::newRow("render node") << QStringList{QStringLiteral("dri/renderD128")} << true;
    // A display device alone (simple framebuffers, virtual machines) draws nothing itself.
    QTest::newRow("display device only") << QStringList{QStringLiteral("dri/card0")} << false;
    QTest::newRow("NVIDIA control device") << QStringList{QStringLiteral("nvidiactl")} << true;
}

void TestSceneGraphChoice::findsAGraphicsDevice()
{
    QFETCH(QStringList, files);
    QFETCH(bool, reachable);
    QTemporaryDir devices;
    QVERIFY(devices.isValid());
    for (const QString &name : files) {
        // For "dri/renderD128" this makes "dri"; for "nvidiactl" the path is ".", which already
        // exists and also succeeds.
        QVERIFY(QDir(devices.path()).mkpath(QFileInfo(name).path()));
        QFile device(devices.filePath(name));
        QVERIFY(device.open(QIODevice::WriteOnly));
    }
    // Opening for writing left empty ordinary files, and these are enough to count as reachable.
    QCOMPARE(SceneGraphChoice::observe(devices.path()).graphicsDeviceReachable, reachable);
}

void TestSceneGraphChoice::readsWhatTheUserAsked()
{
    qputenv("LIBGL_ALWAYS_SOFTWARE", "1");
    // The padding and the capital check that the value is trimmed and lower-cased before it is
    // compared.
    qputenv("QT_QUICK_BACKEND", " Software ");
    SceneGraphChoice::Facts facts = SceneGraphChoice::observe();
    QVERIFY(facts.softwareOpenGLAsked);
    QCOMPARE(facts.backendAsked, QStringLiteral("software"));

    // Being set is not enough: "no" must read as not asked.
    qputenv("LIBGL_ALWAYS_SOFTWARE", "no");
    qunsetenv("QT_QUICK_BACKEND");
    facts = SceneGraphChoice::observe();
    QVERIFY(!facts.softwareOpenGLAsked);
    QVERIFY(facts.backendAsked.isEmpty());
    qunsetenv("LIBGL_ALWAYS_SOFTWARE");
}

QTEST_GUILESS_MAIN(TestSceneGraphChoice)
#include "test_scene_graph_choice.moc"
