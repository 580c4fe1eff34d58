/*
 * Checks the audio and subtitle pickers at two levels. The first tests drive a bare TrackState:
 * they feed it track lists and a selection, then read back row labels, marks, emitted signals and
 * the badge. The last test opens the player page on a clip from a local stream server, taps and
 * types as a user would, and compares the sheet's rows with what the engine then reports for its
 * tracks. A fresh profile and server surround each test row, and they are dropped only after the
 * page has closed and libmpv's threads are gone.
 */
#include "l10n/app_localizations.h"
#include "player_page_host.h"
#include "screens/player/track_state.h"
#include "support/libmpv_threads.h"
#include "support/stream_server.h"
#include "support/test_profile.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <memory>

namespace {

// Puts the automatic and "none" entries ahead of the real tracks, as the tests expect to find
// them. Positions in fallback labels therefore count these two: a nameless track that comes first
// among the real ones is number 3, not 1.
MediaTrackList withPseudoTracks(const MediaTrackList &tracks)
{
    return MediaTrackList{MediaTrack::automatic(), MediaTrack::none()} + tracks;
}

QStringList labels(const QList<TrackState::TrackItem> &rows)
{
    QStringList result;
    for (const TrackState::TrackItem &row : rows)
        result << row.label;
    return result;
}

// Returns labels rather than indexes, in row order. More than one row may be marked, so callers
// compare the whole list and thereby also catch a mark that should not be there.
QStringList marked(const QList<TrackState::TrackItem> &rows)
{
    QStringList result;
    for (const TrackState::TrackItem &row : rows) {
        if (row.selected)
            result << row.label;
    }
    return result;
}

// The interface language of the texts built in C++, for as long as it lives.
class Catalogue
{
public:
    // Looks the language up once and keeps the result, because installing a translator does not
    // pass its ownership to the application. The texts must be read while this object lives.
    explicit Catalogue(const QString &language)
        : m_localizations(AppLocalizations::lookupAppLocalizations(language))
    {
        QCoreApplication::installTranslator(m_localizations->translator());
    }
    // The destructor body runs before the members are destroyed, so the translator is taken out
    // while m_localizations still exists. The next data row then starts without this language.
    ~Catalogue() { QCoreApplication::removeTranslator(m_localizations->translator()); }
    Catalogue(const Catalogue &) = delete;
    Catalogue &operator=(const Catalogue &) = delete;

private:
    std::unique_ptr<AppLocalizations> m_localizations;
};

} // namespace

// The audio and subtitle pickers: labels and their fallbacks in each interface language, which
// rows are marked, and on the real player page with libmpv playing a clip with two audio
// languages and a subtitle track, what the sheets list and what a choice does to the engine.
class TestTrackState : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row, not just around each test function,
    // so every language row gets its own profile and server.
    void init();
    void cleanup();

    void namesLanguages_data();
    void namesLanguages();
    void labelsRows_data();
    void labelsRows();
    void marksTheChosenRows();
    void audioPickerWithoutTracksExplains();

    void picksTracksOnTheEngine_data();
    void picksTracksOnTheEngine();

private:
    // Reads the open sheet from the item tree, in the same "label plus mark" form that the data
    // rows use.
    QStringList sheetLabels() const;
    bool tap(QQuickItem *item);
    bool waitForSheet(bool open) const;

    // Members are destroyed in reverse order, which gives the same sequence as cleanup(): page
    // first, then server, then profile. The page host is reused from test to test, while the other
    // two are rebuilt in init().
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<StreamServer> m_streams;
    PlayerPageHost m_page;
};

void TestTrackState::init()
{
    m_profile = std::make_unique<TestProfile>();
    // Needs the profile to exist already, since the cache directory lies inside it. It is set
    // before a page is opened, so that code reading the variable later finds the test's own
    // directory.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    m_streams = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
}

void TestTrackState::cleanup()
{
    QVERIFY(m_page.close());
    // Closing the page is not taken as proof that playback has ended: the wait lasts until no
    // libmpv thread is listed. Only then do the server and the profile directory go, as a live
    // thread might still be using them.
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), PlayerPageHost::kPlaybackTimeoutMs);
    m_streams.reset();
    m_profile.reset();
}

// Covers a match in the name table, a match whatever the case of the code ("DE" gives "Deutsch"),
// and the fallback for codes without an entry, which is the code in capitals ("xx" gives "XX").
void TestTrackState::namesLanguages_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("ar") << "ar"
                        << "العربية";
    QTest::newRow("upper-case code") << "DE"
                                     << "Deutsch";
    QTest::newRow("fa") << "fa"
                        << "فارسی";
    QTest::newRow("zh") << "zh"
                        << "中文";
    QTest::newRow("pl, the last") << "pl"
                                  << "Polski";
    // A three-letter code is not mapped to its two-letter form, so "ger" falls through to "GER"
    // even though "de" has a name.
    QTest::newRow("three letters") << "ger"
                                   << "GER";
    QTest::newRow("unknown") << "xx"
                             << "XX";
}

void TestTrackState::namesLanguages()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(TrackState::languageName(code), name);
}

// The expected lists include the two pseudo tracks. Subtitles also get a leading "turn off" row,
// which is not counted in the fallback numbers.
void TestTrackState::labelsRows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("audio");
    QTest::addColumn<MediaTrackList>("tracks");
    QTest::addColumn<QStringList>("labels");

    // Fields are id, title and language. A title wins over the language ("6" shows its title, not
    // English), and a track with neither is numbered by its place in the list: "5" is the fifth
    // entry after automatic, none, "3" and "4", hence "Subtitle 5".
    const MediaTrackList subtitles{{"3", {}, "de"},
                                   {"4", {}, "ger"},
                                   {"5", {}, {}},
                                   {"6", QStringLiteral("Director's notes"), "en"}};
    QTest::newRow("subtitles (en)")
        << "en" << false << subtitles
        << QStringList{"Turn off subtitles", "Subtitle 1",      "Subtitle 2", "Deutsch", "GER",
                       "Subtitle 5",         "Director's notes"};
    QTest::newRow("subtitles (de): the fallback stays English")
        << "de" << false << subtitles
        << QStringList{
               "Untertitel ausschalten", "Subtitle 1", "Subtitle 2", "Deutsch", "GER", "Subtitle 5",
               "Director's notes"};
    QTest::newRow("subtitles (ar)")
        << "ar" << false << subtitles
        << QStringList{"إيقاف الترجمة", "ترجمة 1", "ترجمة 2",         "Deutsch",
                       "GER",           "ترجمة 5", "Director's notes"};

    // Audio labels take no names from the table.
    const MediaTrackList audio{{"1", {}, "en"},
                               {"2", {}, "deu"},
                               {"3", QStringLiteral("Commentary"), "en"},
                               {"4", {}, {}}};
    QTest::newRow("audio (en)") << "en" << true << audio
                                << QStringList{"Track 1", "Track 2",    "EN",
                                               "DEU",     "Commentary", "Track 6"};
    QTest::newRow("audio (de)") << "de" << true << audio
                                << QStringList{"Track 1", "Track 2",    "EN",
                                               "DEU",     "Commentary", "Track 6"};
    // The same numbering holds in Arabic: track "4" follows automatic, none, "1", "2" and "3", so
    // it is number 6. Language codes and titles stay as they are.
    QTest::newRow("audio (ar)") << "ar" << true << audio
                                << QStringList{"مسار 1", "مسار 2",     "EN",
                                               "DEU",    "Commentary", "مسار 6"};
}

void TestTrackState::labelsRows()
{
    QFETCH(QString, language);
    QFETCH(bool, audio);
    QFETCH(MediaTrackList, tracks);
    QFETCH(QStringList, labels);
    // Must outlive the reading of the rows below, as the translated texts come from the installed
    // translator.
    const Catalogue catalogue(language);
    TrackState state;
    if (audio)
        state.setTracks(withPseudoTracks(tracks), withPseudoTracks({}));
    else
        state.setTracks(withPseudoTracks({}), withPseudoTracks(tracks));
    // The leading :: is needed because the fetched list named labels hides the helper function of
    // the same name.
    QCOMPARE(::labels(audio ? state.audioRows() : state.subtitleRows()), labels);
}

void TestTrackState::marksTheChosenRows()
{
    TrackState state;
    state.setTracks(withPseudoTracks({{"1", {}, "eng"}, {"2", {}, "deu"}}),
                    withPseudoTracks({{"1", {}, "eng"}}));
    // Before the engine reports a selection nothing is marked.
    QCOMPARE(marked(state.audioRows()), QStringList());
    // No marked row and "off" go together here: an unreported selection counts neither as
    // automatic nor as a subtitle being shown.
    QCOMPARE(marked(state.subtitleRows()), QStringList());
    QVERIFY(!state.isSubtitleOn());
    // Automatic marks its own row only, not the real track that might be playing under it, and it
    // counts as subtitles being on.
    state.setSelection(MediaTrack::automatic(), MediaTrack::automatic());
    QCOMPARE(marked(state.audioRows()), QStringList{"Track 1"});
    QCOMPARE(marked(state.subtitleRows()), QStringList{"Subtitle 1"});
    QVERIFY(state.isSubtitleOn());

    // The spy is connected before the choice, since a signal emitted earlier would not be
    // recorded.
    QSignalSpy subtitleChoices(&state, &TrackState::subtitleTrackChosen);
    state.showSubtitlePicker();
    QVERIFY(state.isSheetOpen());
    // Row 0 of the subtitle sheet is the "turn off" row, so the signal carries the none track
    // rather than the first entry of the list.
    state.chooseRow(0);
    QVERIFY(!state.isSheetOpen());
    QCOMPARE(subtitleChoices.size(), 1);
    QCOMPARE(subtitleChoices.at(0).at(0).value<MediaTrack>(), MediaTrack::none());
    // Turned off: the first row and the "no" pseudo track are both marked.
    QCOMPARE(marked(state.subtitleRows()), (QStringList{"Turn off subtitles", "Subtitle 2"}));
    QVERIFY(!state.isSubtitleOn());

    QSignalSpy audioChoices(&state, &TrackState::audioTrackChosen);
    state.showAudioPicker();
    // Audio has no "turn off" row, so row numbers equal list positions: 0 automatic, 1 none, 2 the
    // track "1", 3 the track "2". Row 3 therefore yields id "2" and the label DEU.
    state.chooseRow(3);
    QCOMPARE(audioChoices.size(), 1);
    QCOMPARE(audioChoices.at(0).at(0).value<MediaTrack>().id, QStringLiteral("2"));
    // The mark moves with the choice itself; no engine is attached here that could report the new
    // selection back.
    QCOMPARE(marked(state.audioRows()), QStringList{"DEU"});
    QCOMPARE(state.audioBadge(), QStringLiteral("DEU"));

    // Another entry: nothing known of its tracks yet.
    state.clear();
    QVERIFY(!state.isSubtitleOn());
    QCOMPARE(state.audioBadge(), QString());
}

// With no tracks set, asking for the picker emits one message and leaves the sheet closed, so the
// user never faces an empty list. The text is the English one because this test installs no
// Catalogue.
void TestTrackState::audioPickerWithoutTracksExplains()
{
    TrackState state;
    QSignalSpy messages(&state, &TrackState::messageRequested);
    state.showAudioPicker();
    QVERIFY(!state.isSheetOpen());
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(),
             QStringLiteral("No multiple audio tracks found in this stream"));
}

QStringList TestTrackState::sheetLabels() const
{
    QStringList result;
    // Has no upper bound: rows are named by index, and the first missing name ends the list. A gap
    // in the numbering would therefore cut the result short and show up as a mismatch.
    for (int i = 0;; ++i) {
        QQuickItem *row = m_page.find(QStringLiteral("trackRow_%1").arg(i));
        if (!row)
            return result;
        QQuickItem *label = PlayerPageHost::findIn(row, QStringLiteral("trackLabel"));
        QQuickItem *mark = PlayerPageHost::findIn(row, QStringLiteral("selectedMark"));
        result << label->property("text").toString() +
                      (mark->isVisible() ? QStringLiteral(" ✓") : QString());
    }
}

// Clicks the centre of an item through the window, so the event takes the same path as a real one.
// A missing or hidden item gives false, which makes the caller's QVERIFY fail instead of clicking
// at nothing.
bool TestTrackState::tap(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&m_page.window().view(), Qt::LeftButton, {}, centre.toPoint());
    return true;
}

// Polls with the event loop running until the sheet's own "opened" flag and the visibility of its
// rows both agree with the wanted state. Checking both keeps a half-finished transition from
// passing. If the sheet object cannot be found the result is false, even when waiting for it to
// close.
bool TestTrackState::waitForSheet(bool open) const
{
    return QTest::qWaitFor([&] {
        QQuickItem *rows = m_page.find(QStringLiteral("trackRows"));
        const bool shown = rows && rows->isVisible() && rows->window();
        QObject *sheet =
            m_page.window().root()->findChild<QObject *>(QStringLiteral("trackPickerSheet"));
        return sheet && sheet->property("opened").toBool() == open && (shown == open);
    });
}

// The clip's two audio tracks and one subtitle track appear after the pseudo tracks. The tick
// belongs to the expected text, as sheetLabels() appends it, and sits on the automatic row at the
// start.
void TestTrackState::picksTracksOnTheEngine_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("audioTitle");
    QTest::addColumn<QStringList>("audioRows");
    QTest::addColumn<QString>("subtitleTitle");
    QTest::addColumn<QStringList>("subtitleRows");
    QTest::newRow("en") << "en"
                        << "Audio Track" << QStringList{"Track 1 ✓", "Track 2", "ENG", "DEU"}
                        << "Subtitles"
                        << QStringList{"Turn off subtitles", "Subtitle 1 ✓", "Subtitle 2", "ENG"};
    QTest::newRow("de") << "de"
                        << "Tonspur" << QStringList{"Track 1 ✓", "Track 2", "ENG", "DEU"}
                        << "Untertitel"
                        << QStringList{"Untertitel ausschalten", "Subtitle 1 ✓", "Subtitle 2",
                                       "ENG"};
    QTest::newRow("ar") << "ar"
                        << "المسار الصوتي" << QStringList{"مسار 1 ✓", "مسار 2", "ENG", "DEU"}
                        << "الترجمة" << QStringList{"إيقاف الترجمة", "ترجمة 1 ✓", "ترجمة 2", "ENG"};
}

void TestTrackState::picksTracksOnTheEngine()
{
    QFETCH(QString, language);
    QFETCH(QString, audioTitle);
    QFETCH(QStringList, audioRows);
    QFETCH(QString, subtitleTitle);
    QFETCH(QStringList, subtitleRows);
    const QString url = m_streams->url(QStringLiteral("/subtitled.mkv")).toString();
    PlayerScreenState *state =
        m_page.open({PlayerPageHost::entry(QStringLiteral("Two Languages"), url)},
                    QStringLiteral("movie"), language);
    QVERIFY(state);
    QVERIFY(m_page.waitUntilPlaying());
    QTRY_VERIFY(state->tracks()->audioChoiceOffered());
    // While the choice is automatic the badge shows the general word; it turns into a language
    // code only after a track is picked, as checked further down.
    QTRY_COMPARE(m_page.shownText(QStringLiteral("audioBadgeText")), QStringLiteral("AUDIO"));

    // The badge opens the audio sheet.
    state->handleUserActivity();
    QVERIFY(tap(m_page.find(QStringLiteral("audioBadge"))));
    QVERIFY(waitForSheet(true));
    QCOMPARE(m_page.shownText(QStringLiteral("trackSheetTitle")), audioTitle);
    QCOMPARE(sheetLabels(), audioRows);
    m_page.window().saveScreenshot(QStringLiteral("player_audio_tracks_") + language);
    // Row 3 is DEU, after automatic, none and ENG. The engine numbers audio tracks on their own,
    // so its "aid" becomes 2.
    QVERIFY(tap(m_page.find(QStringLiteral("trackRow_3"))));
    QVERIFY(waitForSheet(false));
    // Polled, because the choice reaches the engine's property in its own time, not necessarily by
    // the moment the sheet has closed.
    QTRY_COMPARE(state->engine()->mpvProperty(QStringLiteral("aid")), QStringLiteral("2"));
    QCOMPARE(m_page.shownText(QStringLiteral("audioBadgeText")), QStringLiteral("DEU"));

    // The subtitles button: on while the automatic choice holds, off once turned off.
    auto *subtitlesButton = m_page.find(QStringLiteral("subtitlesButton"));
    QVERIFY(subtitlesButton->property("subtitleOn").toBool());
    state->handleUserActivity();
    QVERIFY(tap(subtitlesButton));
    QVERIFY(waitForSheet(true));
    QCOMPARE(m_page.shownText(QStringLiteral("trackSheetTitle")), subtitleTitle);
    QCOMPARE(sheetLabels(), subtitleRows);
    m_page.window().saveScreenshot(QStringLiteral("player_subtitle_tracks_") + language);
    QVERIFY(tap(m_page.find(QStringLiteral("trackRow_0"))));
    QVERIFY(waitForSheet(false));
    QTRY_COMPARE(state->engine()->mpvProperty(QStringLiteral("sid")), QStringLiteral("no"));
    QVERIFY(!subtitlesButton->property("subtitleOn").toBool());
    QVERIFY(!m_page.find(QStringLiteral("subtitleText"))->isVisible());

    // Reopened, the sheet marks the choice.
    state->tracks()->showSubtitlePicker();
    QVERIFY(waitForSheet(true));
    // Turning off marks both the "turn off" row and the none row, while the automatic row loses
    // its tick. chopped(2) strips the space and the tick from the expected text.
    QCOMPARE(sheetLabels().mid(0, 3),
             (QStringList{subtitleRows.at(0) + " ✓", subtitleRows.at(1).chopped(2),
                          subtitleRows.at(2) + " ✓"}));

    // From a remote: the walk starts on the marked row, Down and Enter choose the next one.
    QTest::keyClick(&m_page.window().view(), Qt::Key_Down);
    QTest::keyClick(&m_page.window().view(), Qt::Key_Return);
    QVERIFY(waitForSheet(false));
    QCOMPARE(state->tracks()->currentSubtitleTrack()->id, MediaTrack::automatic().id);

    // Once a sheet closes, by a choice or by Escape, the page has the keys again: Space pauses
    // and resumes.
    QTest::keyClick(&m_page.window().view(), Qt::Key_Space);
    // Space takes effect only if the page holds the focus after the sheet closed by a choice. The
    // second press below checks the same after Escape.
    QTRY_VERIFY(!state->engine()->isPlaying());
    state->tracks()->showAudioPicker();
    QVERIFY(waitForSheet(true));
    QTest::keyClick(&m_page.window().view(), Qt::Key_Escape);
    QVERIFY(waitForSheet(false));
    QTest::keyClick(&m_page.window().view(), Qt::Key_Space);
    QTRY_VERIFY(state->engine()->isPlaying());
}

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    // Comes after the application object, whose constructor may adopt the locale of the
    // environment. libmpv needs "C" number formatting and refuses to create a player otherwise.
    std::setlocale(LC_NUMERIC, "C");
    TestTrackState test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_track_state.moc"
