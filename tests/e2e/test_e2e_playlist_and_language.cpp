/*
 * Drives the real player from outside, as a user would, and judges it by the texts it exposes for
 * accessibility and by screenshots. initTestCase() brings up a loopback list server, the dev
 * service and an accessibility bus, points the player's stored settings at that service, and
 * starts the player last. The test then repeats one pattern: find a text in the player's
 * accessible tree, press its centre with xdotool, and wait until the expected text appears. Both
 * child programs share one environment rooted in a temporary directory, and their collected output
 * becomes the message of most failed checks.
 */
#include "accessibility_bus_stand_in.h"
#include "accessible_texts.h"
#include "child_program.h"
#include "platform/credential_store.h"
#include "platform/preference_store.h"
#include "services/api_service.h"
#include "support/stream_server.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QFile>
#include <QImage>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// These are upper limits for polling, not fixed sleeps: a wait ends as soon as its condition
// holds.
constexpr int kServiceStartMs = 60'000;
constexpr int kPageMs = 30'000;
// The service fetches and imports the list before the dialog closes.
constexpr int kImportMs = 60'000;
constexpr int kScreenshotMs = 10'000;
// Between keys and clicks the pages get time to move the focus and open their sheets.
constexpr int kInputDelayMs = 250;

const QString kManagePlaylists = QStringLiteral("Manage Playlists");
const QString kNameField = QStringLiteral("Playlist Name");
const QString kPlaylistName = QStringLiteral("Harbour Lineup");
// The position in this list gives each channel its id and stream path, and the size gives the
// count expected on the dashboard.
const QStringList kChannelNames{QStringLiteral("Harbour News"), QStringLiteral("Valley Music"),
                                QStringLiteral("Summit Sports")};

// The texts the test looks for and presses, in the language the page is in.
struct Language
{
    QString settings;
    QString languageCard;
    QString back;
    QString channels;
};

const Language kEnglish{QStringLiteral("Settings"), QStringLiteral("Language"),
                        QStringLiteral("Back"), QStringLiteral("Channels")};
const Language kGerman{QStringLiteral("Einstellungen"), QStringLiteral("Sprache"),
                       QStringLiteral("Zurück"), QStringLiteral("Sender")};

} // namespace

// A new user with no playlist at all, with nothing faked: the real player on the real dev
// service adds an M3U list served from loopback through its own dialog, sees the list's
// channels on the dashboard, and then switches the interface to German and back from the
// settings, all with the pointer and the keyboard on the test session's X server.
class TestE2ePlaylistAndLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addsAnM3uPlaylistThenSwitchesLanguage();

private:
    QString path(const QString &name) const { return m_root.filePath(name); }
    QProcessEnvironment childEnvironment() const;
    static QString artifactPath(const QString &name);
    static bool grabScreen(const QString &path);
    static bool looksRendered(const QImage &image);
    bool screenshot(const QString &name) const;
    bool shows(const QString &text) const;
    bool onScreen(const QString &text) const;
    bool click(const QString &text) const;
    bool typeText(const QString &text) const;
    bool sendKeys(const QStringList &keys) const;
    QByteArray diagnostics();
    QByteArray m3uPlaylist() const;
    void switchLanguage(const Language &from, const QString &choice, const Language &to);

    // Members are destroyed in reverse order, so the temporary directory goes last, after the
    // server and the programs that were given paths in it.
    QTemporaryDir m_root;
    std::unique_ptr<StreamServer> m_lists;
    ChildProgram m_service{QStringLiteral("dev service")};
    ChildProgram m_player{QStringLiteral("player")};
    AccessibilityBusStandIn m_accessibilityBus;
};

QProcessEnvironment TestE2ePlaylistAndLanguage::childEnvironment() const
{
    // Starts from the session's own environment because the children still need its DISPLAY and
    // D-Bus address; only what would tie them to the user's profile or language is replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    // LC_ALL and LC_MESSAGES take precedence over LANG, so a value inherited from the machine
    // could start the player in another language than the English labels the test looks for.
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    return environment;
}

QString TestE2ePlaylistAndLanguage::artifactPath(const QString &name)
{
    // The directory is a string literal fixed at build time, apart from m_root, so the pictures
    // remain after the temporary directory is removed.
    return QStringLiteral(TAVRIN_ARTIFACTS_DIR "/") + name;
}

QByteArray TestE2ePlaylistAndLanguage::diagnostics()
{
    // Returns bytes by value: constData() on the result is valid only within the same full
    // expression, which is why callers pass it straight to the check.
    return ("player output:\n" + m_player.output() + "\ndev service output:\n" + m_service.output())
        .toLocal8Bit();
}

QByteArray TestE2ePlaylistAndLanguage::m3uPlaylist() const
{
    QByteArray list = "#EXTM3U\n";
    for (qsizetype index = 0; index < kChannelNames.size(); ++index) {
        // For index 0 this writes the entry tvg-id="ch0" with group "Local" and the name Harbour
        // News, followed by a line with the server's URL for /live/0.ts. The duration -1 is the
        // usual M3U mark for a stream without a known length.
        list += "#EXTINF:-1 tvg-id=\"ch" + QByteArray::number(index) + "\" group-title=\"Local\"," +
                kChannelNames.at(index).toUtf8() + '\n';
        list += m_lists->url(QStringLiteral("/live/%1.ts").arg(index)).toEncoded() + '\n';
    }
    return list;
}

void TestE2ePlaylistAndLanguage::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "runs under ./scripts/with-test-session");
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "runs under ./scripts/with-test-session");
    // The server has to exist before m3uPlaylist() is called, since the list contains the server's
    // own URLs.
    m_lists = std::make_unique<StreamServer>(m_root.path());
    m_lists->addDocument("/lineup.m3u", m3uPlaylist());

    // Without the demo catalogue a new device has no playlist.
    const QString portFile = path(QStringLiteral("service.port"));
    m_service.start(QStringLiteral(TAVRIN_DEV_SERVICE),
                    {QStringLiteral("--data-dir"), path(QStringLiteral("service")),
                     QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"),
                     portFile},
                    childEnvironment());
    // The file can exist before the number is written into it, so an empty file counts as not
    // ready yet.
    const auto port = [&] { return QFile::exists(portFile) ? QFile(portFile).size() : 0; };
    // Also stops waiting when the service has died, so a failed start is reported at once with its
    // output by the next check instead of after the full minute.
    QTRY_VERIFY_WITH_TIMEOUT(port() > 0 || !m_service.running(), kServiceStartMs);
    QVERIFY2(m_service.running(), diagnostics().constData());
    QFile portText(portFile);
    QVERIFY(portText.open(QIODevice::ReadOnly));
    // toInt() gives 0 for text that is not a number, which the check below rejects. Port 0 on the
    // command line asked the system for any free port, so the real one is known only from this
    // file.
    const int servicePort = portText.readAll().trimmed().toInt();
    QVERIFY(servicePort > 0);

    const auto preferences =
        PreferenceStore::open(path(QStringLiteral("data/tavrin/tavrin-player/preferences.sqlite")));
    QVERIFY(preferences);
    QVERIFY(preferences->setText(QString::fromLatin1(ApiService::kBaseUrlKey),
                                 QStringLiteral("http://127.0.0.1:%1").arg(servicePort)));

    // The session's keyring outlives one run; a fresh profile has no credentials.
    const CredentialStore credentials;
    QVERIFY(QCoro::waitFor(credentials.remove(QString::fromLatin1(ApiService::kTokenKey))).ok);
    QVERIFY(
        QCoro::waitFor(credentials.remove(QString::fromLatin1(ApiService::kDevicePasswordKey))).ok);

    // Registered before the player starts, so the bus can already be found when the player's
    // accessibility support looks for it.
    QVERIFY(m_accessibilityBus.registerOnSessionBus());
    m_player.start(QStringLiteral(TAVRIN_PLAYER), {}, childEnvironment());
    QVERIFY2(m_player.running(), diagnostics().constData());
}

void TestE2ePlaylistAndLanguage::cleanupTestCase()
{
    // The player goes first, so that it does not lose its service while still running. Only the
    // service's way of ending is checked.
    m_player.stop();
    QVERIFY2(m_service.stop(), "the dev service ends on SIGTERM");
}

bool TestE2ePlaylistAndLanguage::looksRendered(const QImage &image)
{
    // A blank or unpainted window has a handful of colours; text and tiles have many.
    constexpr int kMinColours = 32;
    QSet<QRgb> colours;
    // Samples every fourth pixel in both directions, at most 480 x 270 = 129,600 for a 1920 x 1080
    // screen, and stops after the row in which the limit is reached. An image that could not be
    // loaded has height 0, yields no colours and so counts as not rendered.
    for (int y = 0; y < image.height() && colours.size() < kMinColours; y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    return colours.size() >= kMinColours;
}

bool TestE2ePlaylistAndLanguage::grabScreen(const QString &path)
{
    // Without this, a picture left by an earlier run could be taken for a new one when the grab
    // fails.
    QFile::remove(path);
    const int exitCode = QProcess::execute(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("x11grab"),
         QStringLiteral("-draw_mouse"), QStringLiteral("0"), QStringLiteral("-i"),
         qEnvironmentVariable("DISPLAY"), QStringLiteral("-frames:v"), QStringLiteral("1"), path});
    return exitCode == 0;
}

bool TestE2ePlaylistAndLanguage::screenshot(const QString &name) const
{
    const QString file = artifactPath(name);
    // Takes a new picture on each try until one looks rendered. On a timeout the last picture
    // grabbed stays in the artifacts, showing what was on the screen.
    return QTest::qWaitFor([&] { return grabScreen(file) && looksRendered(QImage(file)); },
                           kScreenshotMs);
}

bool TestE2ePlaylistAndLanguage::shows(const QString &text) const
{
    return AccessibleTexts(QDBusConnection::sessionBus()).of(m_player.processId()).contains(text);
}

bool TestE2ePlaylistAndLanguage::onScreen(const QString &text) const
{
    // Stricter than shows(): the text must also have a place that can be pressed, not just be
    // among the player's texts.
    return AccessibleTexts(QDBusConnection::sessionBus())
        .centreOf(m_player.processId(), text)
        .has_value();
}

// A real pointer press on the X display, on the middle of the item the screen reader names.
// Sheets and pages slide in, so the press waits until the item has stopped moving: a press at
// a place read mid-slide lands on whatever is there once the slide ends.
bool TestE2ePlaylistAndLanguage::click(const QString &text) const
{
    std::optional<QPoint> point;
    std::optional<QPoint> previous;
    const bool settled = QTest::qWaitFor(
        [&] {
            previous = point;
            point =
                AccessibleTexts(QDBusConnection::sessionBus()).centreOf(m_player.processId(), text);
            // Two readings in a row must agree. Readings of (400, 300), (400, 260) and (400, 260)
            // succeed on the third, so a press needs at least two readings, one delay apart. The
            // has_value() test matters because two empty optionals also compare equal, which would
            // pass for an item that has not appeared.
            if (point.has_value() && point == previous)
                return true;
            QTest::qWait(kInputDelayMs);
            return false;
        },
        kPageMs);
    // After a timeout the point may be empty, so it must not be read below.
    if (!settled)
        return false;
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(point->x()),
                              QString::number(point->y()), QStringLiteral("click"),
                              QStringLiteral("1")}) == 0;
}

bool TestE2ePlaylistAndLanguage::typeText(const QString &text) const
{
    // The keys go to whatever has the keyboard focus, so the field has to be clicked first.
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("type"), QStringLiteral("--delay"),
                              QStringLiteral("20"), text}) == 0;
}

bool TestE2ePlaylistAndLanguage::sendKeys(const QStringList &keys) const
{
    // One chained xdotool call: find the visible window of the player's process, focus it, then
    // send the keys. The key command takes the remaining arguments as key names, so the caller's
    // keys must come last.
    const QStringList arguments =
        QStringList{QStringLiteral("search"),      QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"),       QString::number(m_player.processId()),
                    QStringLiteral(".*"),          QStringLiteral("windowfocus"),
                    QStringLiteral("key"),         QStringLiteral("--delay"),
                    QString::number(kInputDelayMs)} +
        keys;
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// From the dashboard in `from`: the language card, the choice, the sheet closed, the page left.
void TestE2ePlaylistAndLanguage::switchLanguage(const Language &from, const QString &choice,
                                                const Language &to)
{
    // The labels change language halfway: the first two clicks use `from`, the way back uses `to`.
    // The choice is the target language's name as written in the current one, "German" from
    // English but "Englisch" from German.
    QVERIFY2(click(from.settings), diagnostics().constData());
    QVERIFY2(click(from.languageCard), diagnostics().constData());
    QVERIFY2(click(choice), diagnostics().constData());
    // The open settings page follows at once, under the sheet.
    QTRY_VERIFY_WITH_TIMEOUT(shows(to.languageCard), kPageMs);
    // The sheet has to go before the next click, because the back button belongs to the page under
    // it.
    QVERIFY(sendKeys({QStringLiteral("Escape")}));
    QVERIFY2(click(to.back), diagnostics().constData());
}

void TestE2ePlaylistAndLanguage::addsAnM3uPlaylistThenSwitchesLanguage()
{
    // Three channels give "3 ", which makes "3 Channels" in English and "3 Sender" in German.
    const QString channelCount = QStringLiteral("%1 ").arg(kChannelNames.size());

    QTRY_VERIFY_WITH_TIMEOUT(shows(kManagePlaylists) || !m_player.running(), kPageMs);
    QVERIFY2(m_player.running(), diagnostics().constData());
    // Proves that the count is absent at the start, so its later appearance comes from the list
    // added here.
    QVERIFY(!shows(channelCount + kEnglish.channels));

    QVERIFY2(click(kManagePlaylists), diagnostics().constData());
    QVERIFY2(click(QStringLiteral("Add Playlist")), diagnostics().constData());
    QVERIFY2(click(kNameField), diagnostics().constData());
    QVERIFY(typeText(kPlaylistName));
    QVERIFY2(click(QStringLiteral("M3U Link (URL)")), diagnostics().constData());
    QVERIFY(typeText(m_lists->url(QStringLiteral("/lineup.m3u")).toString()));
    QVERIFY(screenshot(QStringLiteral("e2e_add_playlist_dialog.png")));
    QVERIFY2(click(QStringLiteral("Save")), diagnostics().constData());

    // The dialog closes once the service has imported the list; the page lists it.
    QTRY_VERIFY_WITH_TIMEOUT(!onScreen(kNameField) && shows(kPlaylistName), kImportMs);
    QVERIFY(screenshot(QStringLiteral("e2e_playlist_added.png")));

    // Leaves the playlist page for the dashboard, where the channel count is shown and where
    // switchLanguage() has to start.
    QVERIFY2(click(kEnglish.back), diagnostics().constData());
    QTRY_VERIFY_WITH_TIMEOUT(shows(channelCount + kEnglish.channels), kPageMs);
    QVERIFY(screenshot(QStringLiteral("e2e_dashboard_added_playlist.png")));

    switchLanguage(kEnglish, QStringLiteral("German"), kGerman);
    QTRY_VERIFY_WITH_TIMEOUT(shows(channelCount + kGerman.channels) && shows(kGerman.settings),
                             kPageMs);
    // The wait above has already seen the German label, so an English one still present now would
    // be a text that was not translated again.
    QVERIFY(!shows(kEnglish.settings));
    QVERIFY(screenshot(QStringLiteral("e2e_dashboard_german.png")));

    switchLanguage(kGerman, QStringLiteral("Englisch"), kEnglish);
    QTRY_VERIFY_WITH_TIMEOUT(shows(channelCount + kEnglish.channels) && shows(kEnglish.settings),
                             kPageMs);
    QVERIFY(!shows(kGerman.settings));
    QVERIFY(screenshot(QStringLiteral("e2e_dashboard_english_again.png")));
    // The last texts were read earlier; this catches a player that ended after showing them.
    QVERIFY2(m_player.running(), diagnostics().constData());
}

// Supplies the application object and event loop that the waits and D-Bus calls rely on. The moc
// output is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestE2ePlaylistAndLanguage)
#include "test_e2e_playlist_and_language.moc"
