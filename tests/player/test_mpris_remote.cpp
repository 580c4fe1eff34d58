/*
 * Drives the player page from outside through D-Bus clients and compares what they see with the
 * page's own state. A test calls open(), which loads the navigator into a window, finds the page's
 * state object and waits for playback; playerctl() and playerProperty() then run child processes
 * while this thread's event loop goes on answering them. init() and cleanup() give each row its
 * own profile and stream server, and the window with its engine has to go before either of them.
 */
#include "player/mpv_engine.h"
#include "screens/player/player_screen_state.h"
#include "support/libmpv_threads.h"
#include "support/qml_test_window.h"
#include "support/stream_server.h"
#include "support/test_profile.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

namespace {

constexpr int kPlaybackTimeoutMs = 20000;
constexpr double kLongMovieSeconds = 6000;
const QString kPlayerName = QStringLiteral("tavrin-player");
const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.tavrin-player");

// Hosts the player on a navigator above a page that Stop goes back to.
const char *kNavigatorQml = R"(
import QtQuick
import QtQuick.Controls
import Tavrin

StackView {
    id: stack
    required property var inputs
    focus: true
    initialItem: Item { objectName: "previousPage" }
    Component.onCompleted: stack.push(Qt.resolvedUrl("qrc:/qt/qml/Tavrin/qml/PlayerScreen.qml"), stack.inputs)
}
)";

struct ClientResult
{
    // Stays -1 when the client cannot be started or does not finish in time, so a comparison with
    // 0 fails in those cases too.
    int exitCode = -1;
    QString output;
};

// One call of an outside D-Bus client. The page answers on this thread, so the test keeps its
// event loop running while the client waits for the answer.
ClientResult runClient(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Polling the state keeps events flowing. QProcess::waitForFinished() would block this thread,
    // and the client would wait for an answer that the page could not give. On a time-out the
    // QProcess destructor kills the client.
    if (!process.waitForStarted() ||
        !QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; },
                         kPlaybackTimeoutMs))
        return {};
    // Trimming drops the line break that ends the client's output, so callers can compare with
    // plain text.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

ClientResult playerctl(const QStringList &arguments)
{
    return runClient(QStringLiteral("playerctl"),
                     QStringList{QStringLiteral("--player=") + kPlayerName} + arguments);
}

// playerctl does not print the Can* properties; dbus-send reads them as any widget would.
QString playerProperty(const QString &name)
{
    const ClientResult result = runClient(
        QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
         QStringLiteral("--dest=") + kBusName, QStringLiteral("/org/mpris/MediaPlayer2"),
         QStringLiteral("org.freedesktop.DBus.Properties.Get"),
         QStringLiteral("string:org.mpris.MediaPlayer2.Player"), QStringLiteral("string:") + name});
    // Keeps what follows the last space: a reply that ends in "boolean true" gives "true". With no
    // reply the result is empty and matches neither "true" nor "false".
    return result.output.section(QLatin1Char(' '), -1);
}

// Without any player the output is empty, and skipping empty parts turns that into an empty list
// instead of a list with one empty name.
QStringList runningPlayers()
{
    return runClient(QStringLiteral("playerctl"), {QStringLiteral("--list-all")})
        .output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// The player page as a desktop media player, driven by playerctl and read by dbus-send over
// the test session's bus.
class TestMprisRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void drivesLiveChannels_data();
    void drivesLiveChannels();
    void readsTheMetadata_data();
    void readsTheMetadata();
    void followsTheNavigationButtons_data();
    void followsTheNavigationButtons();
    void seeksAMovie_data();
    void seeksAMovie();
    void stopLeavesThePlayerAndTheBus();

private:
    void open(const QString &contentType, const QVariantList &channels, int initialIndex);
    bool waitUntilPlaying();
    QQuickItem *currentPage() const;
    QVariantList liveChannels() const;
    QVariantList movies() const;
    QString logoUrl(const QString &name) const;

    // Holds Navigator.qml, written once by initTestCase() and loaded again by each open().
    QTemporaryDir m_files;
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<StreamServer> m_server;
    std::unique_ptr<QmlTestWindow> m_window;
    // Found inside the page and not owned here; the QPointer turns null when the page is destroyed
    // with the window or by Stop.
    QPointer<PlayerScreenState> m_state;
};

void TestMprisRemote::initTestCase()
{
    QVERIFY(m_files.isValid());
    QFile navigator(m_files.filePath(QStringLiteral("Navigator.qml")));
    QVERIFY(navigator.open(QIODevice::WriteOnly));
    // The local QFile closes, and so flushes, when this function returns, which is before open()
    // loads the file.
    navigator.write(kNavigatorQml);
}

void TestMprisRemote::init()
{
    m_profile = std::make_unique<TestProfile>();
    // Set before open() builds the page, so that a lookup of the XDG cache directory from then on
    // ends up below this row's profile.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    m_server = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
}

void TestMprisRemote::cleanup()
{
    // The window goes first and takes the page with it. The wait then lets libmpv's threads end
    // while the server they read from and the profile directory still exist.
    m_window.reset();
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), kPlaybackTimeoutMs);
    m_server.reset();
    m_profile.reset();
}

QString TestMprisRemote::logoUrl(const QString &name) const
{
    return m_server->url(QStringLiteral("/logos/") + name + QStringLiteral(".png")).toString();
}

QVariantList TestMprisRemote::liveChannels() const
{
    // The long clip, so that no channel ends while a row runs.
    QVariantList channels;
    const QList<std::pair<QString, QString>> names{
        {"Channel A", "News"}, {"Channel B", "Sports"}, {"Channel C", "Kids"}};
    for (const auto &[name, category] : names) {
        // The three entries share one stream, so only name, logo, category and index tell them
        // apart. The last letter of the name picks the logo: "Channel B" gives /logos/B.png.
        channels << QVariantMap{{"name", name},
                                {"url", m_server->url(QStringLiteral("/long.mkv")).toString()},
                                {"logo", logoUrl(name.right(1))},
                                {"category", category},
                                {"contentType", "live"}};
    }
    return channels;
}

QVariantList TestMprisRemote::movies() const
{
    // Has no "logo" key on purpose: open() then passes an invalid value on, and the metadata row
    // for the movie expects an empty art field.
    return {QVariantMap{{"name", "Movie Night"},
                        {"url", m_server->url(QStringLiteral("/long.mkv")).toString()},
                        {"category", "Drama"},
                        {"contentType", "movie"}}};
}

// Shows the player page for channels and returns once the entry at initialIndex plays. The index
// must lie inside the list, because it is used unchecked to pick the name, URL and logo.
void TestMprisRemote::open(const QString &contentType, const QVariantList &channels,
                           int initialIndex)
{
    const QVariantMap entry = channels.at(initialIndex).toMap();
    const QVariantMap inputs{
        {"name", entry.value("name")}, {"url", entry.value("url")}, {"playlistId", 7},
        {"contentType", contentType},  {"channels", channels},      {"initialIndex", initialIndex},
        {"logo", entry.value("logo")}};
    m_window = std::make_unique<QmlTestWindow>();
    // Has to come before setSource(): "inputs" is a required property, and the navigator cannot be
    // created without it.
    m_window->view().setInitialProperties({{QStringLiteral("inputs"), inputs}});
    m_window->view().setSource(
        QUrl::fromLocalFile(m_files.filePath(QStringLiteral("Navigator.qml"))));
    QCOMPARE(m_window->view().status(), QQuickView::Ready);
    m_window->view().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window->view()));
    // The navigator pushes the player in Component.onCompleted, so it is expected on top as soon
    // as the source has loaded.
    QCOMPARE(currentPage()->objectName(), QStringLiteral("playerScreen"));
    m_state = currentPage()->findChild<PlayerScreenState *>();
    QVERIFY(m_state);
    QVERIFY(waitUntilPlaying());
}

QQuickItem *TestMprisRemote::currentPage() const
{
    // The page on top of the StackView: the player after open(), and the item named "previousPage"
    // once Stop has gone back.
    return m_window->root()->property("currentItem").value<QQuickItem *>();
}

bool TestMprisRemote::waitUntilPlaying()
{
    return QTest::qWaitFor(
        [&] {
            // The engine may not exist yet, hence the null check. isPlaying() alone would be too
            // early, since an engine already reports it while its stream is still being opened.
            return m_state->engine() && m_state->engine()->isPlaying() &&
                   !m_state->session()->isLoading();
        },
        kPlaybackTimeoutMs);
}

void TestMprisRemote::drivesLiveChannels_data()
{
    // Each command is one playerctl argument list, run in order. The test opens entry 1 of 0 to 2,
    // so "index" is 1 unless a command zaps.
    QTest::addColumn<QList<QStringList>>("commands");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("status");

    QTest::newRow("play-pause pauses") << QList<QStringList>{{"play-pause"}} << 1 << "Paused";
    QTest::newRow("play-pause twice plays again")
        << QList<QStringList>{{"play-pause"}, {"play-pause"}} << 1 << "Playing";
    QTest::newRow("pause, then play") << QList<QStringList>{{"pause"}, {"play"}} << 1 << "Playing";
    QTest::newRow("pause twice stays paused")
        << QList<QStringList>{{"pause"}, {"pause"}} << 1 << "Paused";
    QTest::newRow("play while playing keeps playing")
        << QList<QStringList>{{"play"}} << 1 << "Playing";
    QTest::newRow("next zaps forward") << QList<QStringList>{{"next"}} << 2 << "Playing";
    QTest::newRow("previous zaps back") << QList<QStringList>{{"previous"}} << 0 << "Playing";
    // The first "next" goes from 1 to 2, the last entry; the second has nowhere to go and leaves
    // the index at 2.
    QTest::newRow("next at the last entry stays")
        << QList<QStringList>{{"next"}, {"next"}} << 2 << "Playing";
    QTest::newRow("previous after next comes back")
        << QList<QStringList>{{"next"}, {"previous"}} << 1 << "Playing";
    QTest::newRow("live channels do not seek")
        << QList<QStringList>{{"position", "30"}} << 1 << "Playing";
}

void TestMprisRemote::drivesLiveChannels()
{
    QFETCH(QList<QStringList>, commands);
    QFETCH(int, index);
    QFETCH(QString, status);
    open(QStringLiteral("live"), liveChannels(), 1);

    for (const QStringList &command : commands) {
        // The exit code is not checked, because some rows send commands that the player is meant
        // to ignore.
        playerctl(command);
        // A zap loads another stream. Without this wait the next command, or the checks below,
        // would meet a player that is still loading.
        if (command.first() == QLatin1String("next") ||
            command.first() == QLatin1String("previous"))
            QVERIFY(waitUntilPlaying());
    }

    QCOMPARE(m_state->currentIndex(), index);
    QTRY_COMPARE(m_state->engine()->isPlaying(), status == QLatin1String("Playing"));
    QCOMPARE(playerctl({QStringLiteral("status")}).output, status);
    // Catches a seek on a live channel: had "position 30" been obeyed, the engine would be at 30
    // seconds or later.
    QVERIFY(m_state->engine()->position() < 10);
}

void TestMprisRemote::readsTheMetadata_data()
{
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");

    // Title, art, genre, length: a live channel has no length, a movie without a logo no art.
    QTest::newRow("live channel") << "live" << 1 << "Channel B|@B|Sports|";
    QTest::newRow("first live channel") << "live" << 0 << "Channel A|@A|News|";
    // MPRIS gives lengths in microseconds, so the movie's 6000 seconds become 6000000000. The live
    // rows play the same clip, and their last field is empty all the same.
    QTest::newRow("movie") << "movie" << 0 << "Movie Night||Drama|6000000000";
}

void TestMprisRemote::readsTheMetadata()
{
    QFETCH(QString, contentType);
    QFETCH(int, index);
    QFETCH(QString, shown);
    const bool live = contentType == QLatin1String("live");
    open(contentType, live ? liveChannels() : movies(), index);
    // The duration becomes known some time after the open; reading the metadata earlier could find
    // no length.
    if (!live)
        QTRY_COMPARE(m_state->engine()->duration(), kLongMovieSeconds);

    const ClientResult result = playerctl(
        {"metadata", "--format", "{{title}}|{{mpris:artUrl}}|{{xesam:genre}}|{{mpris:length}}"});

    QCOMPARE(result.exitCode, 0);
    // The data function runs before init() has made the server, so the rows carry @A and @B, and
    // the real addresses are filled in here.
    QCOMPARE(result.output, shown.replace("@A", logoUrl("A")).replace("@B", logoUrl("B")));
}

void TestMprisRemote::followsTheNavigationButtons_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("canGoPrevious");
    QTest::addColumn<QString>("canGoNext");

    QTest::newRow("first") << 0 << "false"
                           << "true";
    QTest::newRow("middle") << 1 << "true"
                            << "true";
    QTest::newRow("last") << 2 << "true"
                          << "false";
}

void TestMprisRemote::followsTheNavigationButtons()
{
    QFETCH(int, index);
    QFETCH(QString, canGoPrevious);
    QFETCH(QString, canGoNext);
    // Opens the middle entry, where both directions are possible, and switches afterwards. The
    // "first" row thus needs CanGoPrevious to change from true to false on a running player.
    open(QStringLiteral("live"), liveChannels(), 1);

    m_state->switchTo(index);
    QVERIFY(waitUntilPlaying());

    QCOMPARE(playerProperty(QStringLiteral("CanGoPrevious")), canGoPrevious);
    QCOMPARE(playerProperty(QStringLiteral("CanGoNext")), canGoNext);
    // The clip itself is a seekable file that the movie tests seek in; as a live channel it must
    // still be announced as not seekable.
    QCOMPARE(playerProperty(QStringLiteral("CanSeek")), QStringLiteral("false"));
    QCOMPARE(playerctl({"metadata", "title"}).output,
             liveChannels().at(index).toMap().value("name").toString());
}

void TestMprisRemote::seeksAMovie_data()
{
    QTest::addColumn<QList<QStringList>>("commands");
    QTest::addColumn<double>("position");

    QTest::newRow("to a position") << QList<QStringList>{{"position", "3000"}} << 3000.0;
    // playerctl reads "120+" as an offset forwards and "600-" as one backwards: 3000 + 120 = 3120,
    // and 3000 - 600 = 2400.
    QTest::newRow("by an offset") << QList<QStringList>{{"position", "3000"}, {"position", "120+"}}
                                  << 3120.0;
    QTest::newRow("back by an offset")
        << QList<QStringList>{{"position", "3000"}, {"position", "600-"}} << 2400.0;
    // 7000 lies beyond the 6000 seconds of the movie, so the position of the first command has to
    // remain.
    QTest::newRow("past the end is refused")
        << QList<QStringList>{{"position", "3000"}, {"position", "7000"}} << 3000.0;
}

void TestMprisRemote::seeksAMovie()
{
    QFETCH(QList<QStringList>, commands);
    QFETCH(double, position);
    open(QStringLiteral("movie"), movies(), 0);
    QTRY_COMPARE(m_state->engine()->duration(), kLongMovieSeconds);
    QCOMPARE(playerProperty(QStringLiteral("CanSeek")), QStringLiteral("true"));

    for (const QStringList &command : commands) {
        QCOMPARE(playerctl(command).exitCode, 0);
        // Playback starts near 0 and each target is 2400 or more, so 2000 shows that the first
        // seek has landed. Sent too early, "120+" would count from the start and end near 120.
        QTRY_VERIFY(m_state->engine()->position() >= 2000);
    }

    // The movie plays on while it is being read, so 5 seconds either way are allowed, once for the
    // engine and once for what the bus reports.
    QTRY_VERIFY(qAbs(m_state->engine()->position() - position) < 5);
    QTRY_VERIFY(qAbs(playerctl({QStringLiteral("position")}).output.toDouble() - position) < 5);
}

void TestMprisRemote::stopLeavesThePlayerAndTheBus()
{
    open(QStringLiteral("live"), liveChannels(), 0);
    QVERIFY(runningPlayers().contains(kPlayerName));
    // Taken before the stop command, because m_state goes away with the page. The QPointer turns
    // null when the engine is destroyed, which the last check waits for.
    const QPointer<MpvEngine> engine = m_state->engine();

    QCOMPARE(playerctl({QStringLiteral("stop")}).exitCode, 0);

    QTRY_COMPARE(currentPage()->objectName(), QStringLiteral("previousPage"));
    QTRY_VERIFY(!runningPlayers().contains(kPlayerName));
    QTRY_VERIFY_WITH_TIMEOUT(engine.isNull(), kPlaybackTimeoutMs);
}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // Must follow the application object, which on Unix takes the locale from the environment.
    // libmpv refuses to create an instance unless LC_NUMERIC is "C".
    std::setlocale(LC_NUMERIC, "C");
    TestMprisRemote test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_mpris_remote.moc"
