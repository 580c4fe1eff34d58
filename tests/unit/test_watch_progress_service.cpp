/*
 * Exercises WatchProgressService on a preference store and checks both its answers and the JSON
 * text it leaves behind. The service keeps its entries in one JSON object under a single key, with
 * the URL of the film or channel as the name of each entry. Helpers read and write that text past
 * the service, which lets the tests plant damaged records and see fields the service does not
 * return. init() gives every test and table row a new profile, since many checks count entries.
 * One test adds a second writer in another thread.
 */
#include "platform/platform_registry.h"
#include "services/watch_progress_service.h"
#include "support/test_profile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

const QString kKey = QString::fromLatin1(WatchProgressService::kStorageKey);
const QString kFilm = QStringLiteral("http://example.org/movie/12.mkv");

// Asks the registry on each call and keeps no pointer, because the profile is replaced between
// tests.
PreferenceStore *store()
{
    return PlatformRegistry::instance().preferences();
}

// A missing key, invalid JSON and a JSON array all come out as an empty object. Tests that must
// tell these apart compare the raw text or the list of keys.
QJsonObject stored()
{
    return QJsonDocument::fromJson(store()->getText(kKey).value_or(QString()).toUtf8()).object();
}

// Saves with a fixed URL, playlist and title, so repeated calls hit the same entry. Pass
// std::nullopt as poster to save without one; leaving the argument out sends p.jpg.
void saveFilm(milliseconds position, milliseconds duration,
              const std::optional<QString> &poster = QStringLiteral("p.jpg"))
{
    WatchProgressService::saveProgress(kFilm, position, duration, "movie", 4, poster,
                                       QStringLiteral("Film"));
}

// Keeps the order of the list, which the test for recent entries depends on.
QStringList urlsOf(const QList<QJsonObject> &entries)
{
    QStringList urls;
    for (const QJsonObject &entry : entries)
        urls << entry.value("url").toString();
    return urls;
}

} // namespace

// The watch-progress store on a real preference file.
class TestWatchProgressService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveProgressRatios_data();
    void saveProgressRatios();
    void savedRecordHasItsFields();
    void missingPosterKeepsStoredOne();
    void getProgressNeedsPositiveInteger_data();
    void getProgressNeedsPositiveInteger();
    void recordViewKeepsKnownCategoryAndPoster();
    void entry301EvictsOldest();
    void recentLiveIsNewestSixty();
    void clearAll_data();
    void clearAll();
    void corruptTextReadsEmptyUntilNextWrite_data();
    void corruptTextReadsEmptyUntilNextWrite();
    void interleavedWritersLoseNothing();
    void timestampsSortByTime();

private:
    std::unique_ptr<TestProfile> m_profile;
};

void TestWatchProgressService::init()
{
    m_profile = std::make_unique<TestProfile>();
}

void TestWatchProgressService::cleanup()
{
    m_profile.reset();
}

// With a film of 6000 s, progress below 3 % is ignored, from 3 % it replaces the older entry, and
// from 92 % the film counts as finished and has no resume point. So 179 s (2.98 %) leaves the
// older 600, 180 s is stored, and 5520 s gives nothing.
void TestWatchProgressService::saveProgressRatios_data()
{
    QTest::addColumn<milliseconds>("position");
    QTest::addColumn<milliseconds>("duration");
    QTest::addColumn<std::optional<qint64>>("resumeAt"); // after an older entry at 600 s

    const milliseconds film = 100min;
    QTest::newRow("5 of 100 min saved") << milliseconds(5min) << film << std::optional<qint64>(300);
    QTest::newRow("1 of 100 min keeps older")
        << milliseconds(1min) << film << std::optional<qint64>(600);
    QTest::newRow("just under 3 %")
        << milliseconds(2min + 59s) << film << std::optional<qint64>(600);
    QTest::newRow("exactly 3 %") << milliseconds(3min) << film << std::optional<qint64>(180);
    QTest::newRow("93 of 100 min finished")
        << milliseconds(93min) << film << std::optional<qint64>();
    QTest::newRow("exactly 92 %") << milliseconds(92min) << film << std::optional<qint64>();
    // 400.999 s becomes 400: the fraction is cut off, not rounded.
    QTest::newRow("fraction of a second dropped")
        << milliseconds(400'999) << film << std::optional<qint64>(400);
    // 500 of 999 ms would be about half, well inside the saved range, yet the older entry stays: a
    // duration of less than one whole second is not used. The next row covers a duration of zero,
    // for which there is no ratio at all.
    QTest::newRow("duration below one second")
        << milliseconds(500) << milliseconds(999) << std::optional<qint64>(600);
    QTest::newRow("zero duration")
        << milliseconds(0) << milliseconds(0) << std::optional<qint64>(600);
}

void TestWatchProgressService::saveProgressRatios()
{
    QFETCH(milliseconds, position);
    QFETCH(milliseconds, duration);
    QFETCH(std::optional<qint64>, resumeAt);

    // The older entry at 600 s separates two outcomes that would look alike on an empty store: an
    // ignored save still gives 600, a finished film gives no value.
    saveFilm(10min, 100min);
    saveFilm(position, duration);
    const std::optional<std::chrono::seconds> progress = WatchProgressService::getProgress(kFilm);
    // Converts the seconds to the type of the table column, since QCOMPARE needs both sides to
    // have the same type.
    QCOMPARE(progress ? std::optional<qint64>(progress->count()) : std::nullopt, resumeAt);
}

void TestWatchProgressService::savedRecordHasItsFields()
{
    // 754.3 s of 5400.9 s is about 14 %, so the record is written. Both values have a fraction, to
    // show that whole seconds are stored.
    WatchProgressService::saveProgress(kFilm, 754'300ms, 5400'900ms, "series", 7, std::nullopt,
                                       std::nullopt);
    const QJsonObject record = stored().value(kFilm).toObject();
    QCOMPARE(record.value("position"), QJsonValue(754));
    QCOMPARE(record.value("duration"), QJsonValue(5400));
    QCOMPARE(record.value("contentType"), QJsonValue("series"));
    // The two missing texts are stored differently: the title as JSON null, the poster as an empty
    // string. Code that reads the records has to expect both.
    QCOMPARE(record.value("title"), QJsonValue(QJsonValue::Null));
    QCOMPARE(record.value("posterUrl"), QJsonValue(""));
    QCOMPARE(record.value("playlistId"), QJsonValue(7));
    // The first 23 characters reach as far as the milliseconds. The text may be longer, see
    // timestampsSortByTime(), and the extra digits would not match the format.
    QVERIFY(QDateTime::fromString(record.value("updatedAt").toString().left(23),
                                  "yyyy-MM-ddTHH:mm:ss.zzz")
                .isValid());
    // The category belongs to the records that recordView() writes.
    QVERIFY(!record.contains("category"));
}

void TestWatchProgressService::missingPosterKeepsStoredOne()
{
    saveFilm(10min, 100min, QStringLiteral("old.jpg"));
    // 20 % is within the saved range, so this call does rewrite the record; the poster has to be
    // carried over from the old one.
    saveFilm(20min, 100min, std::nullopt);
    QCOMPARE(stored().value(kFilm).toObject().value("posterUrl"), QJsonValue("old.jpg"));
    saveFilm(30min, 100min, QStringLiteral("new.jpg"));
    QCOMPARE(stored().value(kFilm).toObject().value("posterUrl"), QJsonValue("new.jpg"));
}

// A position counts if it is a JSON number, whole and above zero. 4.5 is not cut to 4, and the
// text "42" is not converted. Live views are stored with position 0 and therefore have no resume
// point.
void TestWatchProgressService::getProgressNeedsPositiveInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("expected");
    QTest::newRow("integer") << R"({"u":{"position":42}})" << std::optional<qint64>(42);
    QTest::newRow("zero") << R"({"u":{"position":0}})" << std::optional<qint64>();
    QTest::newRow("negative") << R"({"u":{"position":-5}})" << std::optional<qint64>();
    QTest::newRow("fraction") << R"({"u":{"position":4.5}})" << std::optional<qint64>();
    QTest::newRow("text") << R"({"u":{"position":"42"}})" << std::optional<qint64>();
    QTest::newRow("live view") << R"({"u":{"position":0,"contentType":"live"}})"
                               << std::optional<qint64>();
    QTest::newRow("record not object") << R"({"u":42})" << std::optional<qint64>();
}

void TestWatchProgressService::getProgressNeedsPositiveInteger()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, expected);
    // Written past the service, because saveProgress() would not produce such records.
    store()->setText(kKey, text);
    const std::optional<std::chrono::seconds> progress = WatchProgressService::getProgress("u");
    QCOMPARE(progress ? std::optional<qint64>(progress->count()) : std::nullopt, expected);
    // An empty URL has no progress, whatever is stored.
    QCOMPARE(WatchProgressService::getProgress(""), std::nullopt);
}

void TestWatchProgressService::recordViewKeepsKnownCategoryAndPoster()
{
    WatchProgressService::recordView("live/1", QStringLiteral("News"), 3,
                                     QStringLiteral("logo.png"), QStringLiteral("One"));
    // The second view has no category and no poster, so the known ones stay, while the title it
    // does bring replaces the old one.
    WatchProgressService::recordView("live/1", std::nullopt, 3, std::nullopt,
                                     QStringLiteral("One HD"));
    const QJsonObject record = stored().value("live/1").toObject();
    QCOMPARE(record.value("category"), QJsonValue("News"));
    QCOMPARE(record.value("posterUrl"), QJsonValue("logo.png"));
    QCOMPARE(record.value("title"), QJsonValue("One HD"));
    QCOMPARE(record.value("contentType"), QJsonValue("live"));
    QCOMPARE(record.value("position"), QJsonValue(0));
    QCOMPARE(record.value("duration"), QJsonValue(0));
    // A view without a URL is dropped; the count stays at 1 and no entry with an empty name
    // appears.
    WatchProgressService::recordView("", QStringLiteral("News"), 3, std::nullopt, std::nullopt);
    QCOMPARE(stored().size(), 1);
}

// Fills the store up to its limit, refreshes live/0 and then saves one more entry. With live/0
// made recent again, live/1 is the oldest and has to go. Eviction by first insertion would remove
// live/0 instead.
void TestWatchProgressService::entry301EvictsOldest()
{
    for (int i = 0; i < WatchProgressService::kMaxEntries; ++i)
        WatchProgressService::recordView(QStringLiteral("live/%1").arg(i), std::nullopt, 1,
                                         std::nullopt, std::nullopt);
    // Refreshing the first view makes the second the oldest.
    WatchProgressService::recordView("live/0", std::nullopt, 1, std::nullopt, std::nullopt);
    // Refreshing a known URL replaces its entry, so the count stays at the limit and nothing is
    // evicted yet.
    QCOMPARE(stored().size(), WatchProgressService::kMaxEntries);

    saveFilm(10min, 100min);
    const QJsonObject entries = stored();
    QCOMPARE(entries.size(), WatchProgressService::kMaxEntries);
    QVERIFY(!entries.contains("live/1"));
    QVERIFY(entries.contains("live/0"));
    QVERIFY(entries.contains("live/2"));
    QVERIFY(entries.contains(kFilm));
}

// Of the views 0 to 69 the newest sixty are 69 down to 10, newest first. The film is saved last,
// so it would head the list if the kind were not filtered.
void TestWatchProgressService::recentLiveIsNewestSixty()
{
    for (int i = 0; i < 70; ++i)
        WatchProgressService::recordView(QStringLiteral("live/%1").arg(i), "C", 1, std::nullopt,
                                         std::nullopt);
    saveFilm(10min, 100min);

    const QList<QJsonObject> recent = WatchProgressService::getRecent("live");
    QStringList expected;
    for (int i = 69; i >= 10; --i)
        expected << QStringLiteral("live/%1").arg(i);
    QCOMPARE(urlsOf(recent), expected);
    QCOMPARE(recent.first().value("category"), QJsonValue("C"));
    QCOMPARE(urlsOf(WatchProgressService::getRecent("movie")), QStringList({kFilm}));
    // The kind is matched with regard to case.
    QCOMPARE(WatchProgressService::getRecent("Movie").size(), 0);
}

// The remaining names are in alphabetical order, as QJsonObject::keys() returns them. The entry
// that is not an object has no content type, so clearing one kind leaves it alone; clearing
// without a kind removes it too.
void TestWatchProgressService::clearAll_data()
{
    QTest::addColumn<std::optional<QString>>("kind");
    QTest::addColumn<QStringList>("remaining");
    QTest::newRow("movie") << std::optional<QString>("movie")
                           << QStringList({"episode", "live", "odd"});
    QTest::newRow("live") << std::optional<QString>("live")
                          << QStringList({"episode", "film", "odd"});
    QTest::newRow("nothing") << std::optional<QString>() << QStringList();
}

void TestWatchProgressService::clearAll()
{
    QFETCH(std::optional<QString>, kind);
    QFETCH(QStringList, remaining);
    store()->setText(kKey, R"({"film":{"contentType":"movie"},"episode":{"contentType":"series"},)"
                           R"("live":{"contentType":"live"},"odd":"not an object"})");
    WatchProgressService::clearAll(kind);
    QCOMPARE(stored().keys(), remaining);
    // stored() cannot tell a missing key from an empty object, so the list of keys shows that the
    // key itself is gone.
    if (!kind)
        QVERIFY(!store()->keys().contains(kKey));
}

void TestWatchProgressService::corruptTextReadsEmptyUntilNextWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("array") << "[1,2]";
    QTest::newRow("not JSON") << "{oops";
    QTest::newRow("empty") << "";
}

void TestWatchProgressService::corruptTextReadsEmptyUntilNextWrite()
{
    QFETCH(QString, text);
    store()->setText(kKey, text);
    QCOMPARE(WatchProgressService::getRecent("movie").size(), 0);
    QCOMPARE(WatchProgressService::getProgress(kFilm), std::nullopt);
    saveFilm(1min, 100min); // below 3 %: no write
    // Neither the two reads nor the ignored save may touch the damaged text. The save at 10 %
    // below then replaces it with an object holding just the film.
    QCOMPARE(store()->getText(kKey), std::optional<QString>(text));
    saveFilm(10min, 100min);
    QCOMPARE(stored().keys(), QStringList({kFilm}));
}

// Another connection to the same file (as a second process would have) writes views while
// this one saves progress; each read-modify-write must see the other's result.
void TestWatchProgressService::interleavedWritersLoseNothing()
{
    // The 240 entries of both writers together must stay within kMaxEntries, or eviction would
    // look like lost writes.
    constexpr int kEach = 120;
    // Copied before the thread starts, so the thread needs no access to the test object.
    const QString path = m_profile->preferencesPath();
    QThread *other = QThread::create([path] {
        // Opened inside the thread, so this connection is created, used and closed there.
        std::unique_ptr<PreferenceStore> second = PreferenceStore::open(path);
        for (int i = 0; i < kEach; ++i) {
            // The new text is computed from the value handed in, and update() has to cover reading
            // and writing as one step. If the other writer got in between, its entry would be
            // overwritten.
            second->update(kKey, [i](const QVariant &current) {
                QJsonObject entries = QJsonDocument::fromJson(current.toString().toUtf8()).object();
                entries.insert(QStringLiteral("other/%1").arg(i),
                               QJsonObject{{"contentType", "live"},
                                           {"updatedAt", WatchProgressService::timestamp()}});
                return QString::fromUtf8(QJsonDocument(entries).toJson(QJsonDocument::Compact));
            });
        }
    });
    other->start();
    for (int i = 0; i < kEach; ++i)
        WatchProgressService::recordView(QStringLiteral("mine/%1").arg(i), std::nullopt, 1,
                                         std::nullopt, std::nullopt);
    // The thread must have ended before it is deleted, since destroying a running QThread aborts
    // the program.
    QVERIFY(other->wait(60'000));
    delete other;
    // The prefixes other/ and mine/ keep the names distinct, so each lost write lowers the count
    // by one.
    QCOMPARE(stored().size(), 2 * kEach);
}

// Compares the timestamps as text, which works because their fields have a fixed width from year
// to fraction. They have 23 or 26 characters, that is three or six digits of fraction; when the
// first 23 agree, the shorter one sorts first. Two calls in quick succession may give equal texts.
void TestWatchProgressService::timestampsSortByTime()
{
    QString previous = WatchProgressService::timestamp();
    for (int i = 0; i < 200; ++i) {
        const QString next = WatchProgressService::timestamp();
        QVERIFY2(next >= previous, qPrintable(previous + " > " + next));
        QVERIFY(next.size() == 23 || next.size() == 26);
        previous = next;
    }
}

// A core application is enough, as nothing here uses QML or a window.
QTEST_GUILESS_MAIN(TestWatchProgressService)
#include "test_watch_progress_service.moc"
