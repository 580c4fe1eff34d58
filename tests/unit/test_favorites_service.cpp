/*
 * Checks that toggling a favourite adds or removes it by its url, per playlist, and that no stored
 * data is lost on the way. Every test gets a profile of its own from init() and works through
 * FavoritesService, while store() gives direct access to the preferences below it, to plant
 * damaged text or look at the keys. The last test writes to the same file from a second thread
 * through a connection of its own.
 */
#include "platform/platform_registry.h"
#include "services/favorites_service.h"
#include "support/test_profile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

using Steps = QList<std::pair<QString, QString>>;

// Only url and name vary: the url decides what a toggle does, and the name lets a test see which
// entry is left.
ChannelEntry entry(const QString &url, const QString &name)
{
    return {{"url", url},         {"name", name},          {"logo", ""},
            {"category", "News"}, {"contentType", "live"}, {"x-extra", 5}};
}

// Keeps the order of the list, so comparing names also checks the order of the favourites.
QStringList namesOf(const ChannelList &list)
{
    QStringList names;
    for (const ChannelEntry &item : list)
        names << item.value("name").toString();
    return names;
}

// Asks the registry on each call, so no pointer is carried over from one test's profile to the
// next.
PreferenceStore *store()
{
    return PlatformRegistry::instance().preferences();
}

} // namespace

// The favourites store on a real preference file.
class TestFavoritesService : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and every data row, so each row of toggles()
    // starts without favourites.
    void init();
    void cleanup();
    void toggles_data();
    void toggles();
    void entriesKeepEveryField();
    void playlistsNeverMix();
    void corruptTextReadsEmptyUntilNextToggle_data();
    void corruptTextReadsEmptyUntilNextToggle();
    void interleavedTogglesLoseNothing();

private:
    std::unique_ptr<TestProfile> m_profile;
};

void TestFavoritesService::init()
{
    m_profile = std::make_unique<TestProfile>();
}

void TestFavoritesService::cleanup()
{
    // Also runs after a failed check. Ending the profile here means init() never builds a new one
    // while the old one still exists.
    m_profile.reset();
}

void TestFavoritesService::toggles_data()
{
    // Each step toggles (url, name); the result lists the stored names, oldest first.
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("never toggled") << Steps{} << QStringList();
    QTest::newRow("add keeps order")
        << Steps{{"a", "A"}, {"b", "B"}, {"c", "C"}} << QStringList({"A", "B", "C"});
    QTest::newRow("twice restores")
        << Steps{{"a", "A"}, {"b", "B"}, {"b", "B"}} << QStringList({"A"});
    // The url alone identifies a favourite, so a channel renamed by its provider can still be
    // removed.
    QTest::newRow("same url other name removes")
        << Steps{{"a", "A"}, {"b", "B"}, {"a", "Renamed"}} << QStringList({"B"});
    QTest::newRow("same name other url adds")
        << Steps{{"a", "A"}, {"b", "A"}} << QStringList({"A", "A"});
    // The list goes from A, B to B and then to B, A: an entry added again does not get its old
    // place back.
    QTest::newRow("removed then added goes last")
        << Steps{{"a", "A"}, {"b", "B"}, {"a", "A"}, {"a", "A"}} << QStringList({"B", "A"});
}

void TestFavoritesService::toggles()
{
    QFETCH(Steps, steps);
    QFETCH(QStringList, names);
    // A toggle reports success for a removal just as for an addition.
    for (const auto &[url, name] : steps)
        QVERIFY(FavoritesService::toggleFavorite(12, entry(url, name)));
    QCOMPARE(namesOf(FavoritesService::getFavorites(12)), names);
}

void TestFavoritesService::entriesKeepEveryField()
{
    const ChannelEntry series{
        {"name", "S"}, {"url", ""}, {"id", 77}, {"contentType", "series"}, {"plot", "p"}};
    FavoritesService::toggleFavorite(12, series);
    // Compares whole entries, so the number in id, the empty url and the extra field plot must all
    // survive storage.
    QCOMPARE(FavoritesService::getFavorites(12), ChannelList({series}));
    // Entries without "url" are the same favourite.
    FavoritesService::toggleFavorite(12, ChannelEntry{{"name", "no url"}});
    // An absent url is not the same as an empty one. The first entry without url is added beside
    // S, whose url is empty, and this one removes it again, leaving S.
    FavoritesService::toggleFavorite(12, ChannelEntry{{"name", "also no url"}});
    QCOMPARE(namesOf(FavoritesService::getFavorites(12)), QStringList({"S"}));
}

void TestFavoritesService::playlistsNeverMix()
{
    FavoritesService::toggleFavorite(1, entry("a", "One"));
    FavoritesService::toggleFavorite(12, entry("a", "Twelve"));
    QCOMPARE(namesOf(FavoritesService::getFavorites(1)), QStringList({"One"}));
    QCOMPARE(namesOf(FavoritesService::getFavorites(12)), QStringList({"Twelve"}));
    // The ids 1 and 12 are chosen because one begins with the other, which would show up any
    // matching of keys by prefix.
    QVERIFY(store()->keys().contains("kestro_favorites_1"));
    QVERIFY(store()->keys().contains("kestro_favorites_12"));
}

void TestFavoritesService::corruptTextReadsEmptyUntilNextToggle_data()
{
    QTest::addColumn<QString>("text");
    // Valid JSON of the wrong shape must be treated like broken JSON; here it is an object in
    // place of an array, and in the last row an array of the wrong elements.
    QTest::newRow("object") << R"({"url":"a"})";
    QTest::newRow("not JSON") << "[{";
    QTest::newRow("array of numbers") << "[1,2]";
}

void TestFavoritesService::corruptTextReadsEmptyUntilNextToggle()
{
    QFETCH(QString, text);
    store()->setText(FavoritesService::storageKey(5), text);
    // Must be set before the call that logs, and the test fails if the message never comes.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Favorites of playlist 5 unreadable: "));
    QCOMPARE(FavoritesService::getFavorites(5).size(), 0);
    // Reading alone must leave the damaged text where it is; only a toggle may replace it.
    QCOMPARE(store()->getText(FavoritesService::storageKey(5)), std::optional<QString>(text));

    QTest::ignoreMessage(QtInfoMsg,
                         QRegularExpression("^Favorites of playlist 5 unreadable \\(.*\\); kept "
                                            "them under kestro_unreadable_favorites_5_"));
    QVERIFY(FavoritesService::toggleFavorite(5, entry("a", "A")));
    QCOMPARE(namesOf(FavoritesService::getFavorites(5)), QStringList({"A"}));

    // The unreadable text is kept, not thrown away.
    const QStringList backups = store()->keys().filter(
        QRegularExpression("^kestro_unreadable_favorites_5_\\d{8}T\\d{9}Z$"));
    QCOMPARE(backups.size(), 1);
    QCOMPARE(store()->getText(backups.first()), std::optional<QString>(text));
    // The list is readable again after the first toggle, so this one adds to it instead of
    // starting afresh.
    QVERIFY(FavoritesService::toggleFavorite(5, entry("b", "B")));
    QCOMPARE(namesOf(FavoritesService::getFavorites(5)), QStringList({"A", "B"}));
}

// A second connection to the same file toggles its own entries while this one toggles others.
void TestFavoritesService::interleavedTogglesLoseNothing()
{
    constexpr int kEach = 100;
    const QString path = m_profile->preferencesPath();
    // Worked out before the thread starts and copied into it with the path, so the thread uses
    // neither the profile nor the service.
    const QString key = FavoritesService::storageKey(3);
    QThread *other = QThread::create([path, key] {
        std::unique_ptr<PreferenceStore> second = PreferenceStore::open(path);
        for (int i = 0; i < kEach; ++i) {
            // Reading and writing have to be one step in update(); otherwise an entry stored by
            // the other side in between would be overwritten. On the first pass an absent value
            // parses to an empty array.
            second->update(key, [i](const QVariant &current) {
                QJsonArray list = QJsonDocument::fromJson(current.toString().toUtf8()).array();
                // These urls never equal those under mine/, so no toggle can remove an entry of
                // the other side.
                list.append(QJsonObject{{"url", QStringLiteral("other/%1").arg(i)}});
                return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
            });
        }
    });
    other->start();
    for (int i = 0; i < kEach; ++i)
        FavoritesService::toggleFavorite(3, entry(QStringLiteral("mine/%1").arg(i), "M"));
    // If the thread is still running after a minute, the check returns from the test before the
    // delete below, as a running QThread must not be deleted.
    QVERIFY(other->wait(60'000));
    delete other;
    // 100 entries from each side make 200; a lost update would show as a smaller number.
    QCOMPARE(FavoritesService::getFavorites(3).size(), 2 * kEach);
}

QTEST_GUILESS_MAIN(TestFavoritesService)
#include "test_favorites_service.moc"
