/*
 * Runs the preference store on real SQLite files and checks typed values, updates from two
 * connections, recovery from damaged files, behaviour on a full or locked disk, sudden process
 * death and file permissions. Helper functions bring a file into a given condition; the test then
 * opens it through PreferenceStore::open() and inspects both the store and the directory around
 * it. A new temporary directory for each test or data row keeps files apart. The executable also
 * serves as its own child process: with a special argument, main() runs an endless writer instead
 * of the tests.
 */
#include "platform/preference_store.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>
#include <cstdio>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// A file that is missing or cannot be opened reads as empty, so two absent journal files compare
// as equal.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from the enclosing function when it fails, which is why the helpers that use it
// return void.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Overwrites the second page (the preferences table) with garbage: the header still reads.
void damageSecondPage(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Three pages of 4096 bytes are 12288. The check makes sure that there is a second page to
    // overwrite and that the file does not end with it.
    QVERIFY(file.size() >= qint64(3) * 4096);
    // Page 1 covers bytes 0 to 4095, so the second page starts at 4096. Exactly one page is
    // written, leaving the header before it and the pages after it untouched.
    file.seek(4096);
    file.write(QByteArray(4096, '\x5a'));
}

// A store whose file holds many rows, plus one key "kept" written last.
void fillStore(const QString &path)
{
    auto store = PreferenceStore::open(path);
    QVERIFY(store);
    // The values alone come to 300 × 40 = 12000 bytes, more than two pages of 4096 can hold, which
    // gives damageSecondPage() the size it requires.
    for (int i = 0; i < 300; ++i)
        store->setText(QStringLiteral("key-%1").arg(i), QString(40, QLatin1Char('v')));
    store->setText("kept", "yes");
}

// A copy of the store's files taken while a connection still has recent writes in its WAL,
// as a crash or a power cut leaves them.
void leaveWalBehind(const QString &path)
{
    const QString image = path + QStringLiteral(".image");
    {
        auto store = PreferenceStore::open(path);
        // Replaces the "yes" written by fillStore(). The new text is meant to exist only in the
        // WAL, so reading "yes" later would mean that the WAL had been ignored.
        store->setText("kept", "from the wal");
        QVERIFY(QFileInfo::exists(path + "-wal"));
        // The copies are made while the store is open, because closing the last connection
        // normally moves the WAL into the main file and deletes it. Nothing is written between the
        // two copies, so they belong together.
        QVERIFY(QFile::copy(path, image));
        QVERIFY(QFile::copy(path + "-wal", image + "-wal"));
    }
    // QFile::rename() does not overwrite, so the old file has to go first. Both copies must get
    // the original names, since SQLite finds a WAL by adding "-wal" to the database name.
    QFile::remove(path);
    QFile::rename(image, path);
    QFile::rename(image + "-wal", path + "-wal");
}

// Another connection holding the file exclusively, longer than the busy timeout.
class ExclusiveLock
{
public:
    // The store file must already exist with its table and the "kept" row, so fillStore() has to
    // come first.
    explicit ExclusiveLock(const QString &path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
        // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read; the exclusive
        // locking mode, set before the file is first used, shuts them out as well. The UPDATE
        // writes the value back to itself, so the lock is taken without changing data.
        sqlite3_exec(m_db,
                     "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                     "UPDATE preferences SET value = value WHERE key = 'kept';",
                     nullptr, nullptr, nullptr);
    }
    // Rolls back before closing, so the locked period leaves no trace in the file.
    ~ExclusiveLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    // The object owns its connection; a copy would close the same handle twice.
    ExclusiveLock(const ExclusiveLock &) = delete;
    ExclusiveLock &operator=(const ExclusiveLock &) = delete;

private:
    sqlite3 *m_db = nullptr;
};

// The parent passes this word when it starts the child, and main() looks for it, so both use the
// one constant.
constexpr auto kUpdaterArgument = "--update-until-killed";

// The child side of the kill test: counts up through update() and reports each commit.
int updateUntilKilled(const QString &path)
{
    auto store = PreferenceStore::open(path);
    if (!store)
        return 1;
    // Continues after the stored counter, so numbers keep rising across restarts. The loop has no
    // end condition: it stops when the process is killed or an update fails.
    for (qint64 i = store->getInt("counter").value_or(0) + 1;; ++i) {
        if (!store->update("counter", [i](const QVariant &) { return QVariant(i); }))
            return 1;
        // A number is printed only after update() has succeeded, so whatever the parent reads has
        // been committed. The flush is needed because output to a pipe is buffered, and a kill
        // would discard lines still held in the process.
        std::printf("%lld\n", static_cast<long long>(i));
        std::fflush(stdout);
    }
}

} // namespace

// The SQLite preference store on real files.
class TestPreferenceStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void typedValuesRoundTrip();
    void readingWithAnotherTypeYieldsNothing();
    void valuesSurviveReopening();
    void removeDeletesKey();
    void unreadableFileIsMovedAside_data();
    void unreadableFileIsMovedAside();
    void updateRemovesOnInvalid();
    void concurrentUpdatesFromTwoConnectionsLoseNothing();
    void fileLayoutIsStable();
    void troubleKeepsOrMovesAside_data();
    void troubleKeepsOrMovesAside();
    void killedWriterLosesNoCommit();
    void filesAreTheUsersAlone_data();
    void filesAreTheUsersAlone();

private:
    // Only a name: nothing exists there until a test creates a file or opens a store.
    QString path() const { return m_dir->filePath("preferences.sqlite"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPreferenceStore::init()
{
    // Assigning a new directory destroys the previous QTemporaryDir, which deletes its files. That
    // is why no cleanup() is needed; stores are local to the tests and are closed by then.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestPreferenceStore::typedValuesRoundTrip()
{
    auto store = PreferenceStore::open(path());
    QVERIFY(store);
    // The quotes and SQL in the text come back unchanged only if the value is passed as data and
    // not pasted into a statement.
    QVERIFY(store->setText("t", QStringLiteral("héllo \"'; DROP TABLE preferences; --")));
    QVERIFY(store->setBool("b", true));
    // 2 to the power of 40 is 1099511627776, too large for 32 bits, so a narrowing anywhere on the
    // way would show.
    QVERIFY(store->setInt("i", 1LL << 40));
    QVERIFY(store->setReal("r", 18.5));
    QCOMPARE(store->getText("t"), std::optional<QString>("héllo \"'; DROP TABLE preferences; --"));
    QCOMPARE(store->getBool("b"), std::optional<bool>(true));
    QCOMPARE(store->getInt("i"), std::optional<qint64>(1LL << 40));
    QCOMPARE(store->getReal("r"), std::optional<double>(18.5));
    QCOMPARE(store->getText("missing"), std::nullopt);
}

// The type is stored along with the value. Asking for another type gives nothing instead of a
// converted value, so the integer 3 is neither "3" nor true. A later write replaces the type
// together with the value.
void TestPreferenceStore::readingWithAnotherTypeYieldsNothing()
{
    auto store = PreferenceStore::open(path());
    store->setInt("k", 3);
    QCOMPARE(store->getText("k"), std::nullopt);
    QCOMPARE(store->getBool("k"), std::nullopt);
    store->setText("k", "now text");
    QCOMPARE(store->getInt("k"), std::nullopt);
    QCOMPARE(store->getText("k"), std::optional<QString>("now text"));
}

void TestPreferenceStore::valuesSurviveReopening()
{
    // The temporary store is destroyed at the end of this statement, so its connection is closed
    // before the next line opens the file again.
    PreferenceStore::open(path())->setText("selected_locale", "de");
    QCOMPARE(PreferenceStore::open(path())->getText("selected_locale"),
             std::optional<QString>("de"));
}

void TestPreferenceStore::removeDeletesKey()
{
    auto store = PreferenceStore::open(path());
    // Stores false on purpose: after the removal the result must be "no value", which is not the
    // same as false.
    store->setBool("x", false);
    QVERIFY(store->remove("x"));
    QCOMPARE(store->getBool("x"), std::nullopt);
    // Removing a key that does not exist counts as success.
    QVERIFY(store->remove("never-there"));
}

void TestPreferenceStore::unreadableFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("plain text") << QByteArray("this is not a database\n");
    // Fifteen characters plus the zero byte make the 16-byte signature of an SQLite file, and 4080
    // further bytes fill it up to one page of 4096. The signature is right while the rest of the
    // header is garbage.
    QByteArray header("SQLite format 3");
    header.append('\0');
    header.append(QByteArray(4080, '\x5a'));
    QTest::newRow("damaged database") << header;
}

void TestPreferenceStore::unreadableFileIsMovedAside()
{
    QFETCH(QByteArray, content);
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the content to disk before the store looks at the file.
    file.close();

    // Must be registered before open() logs the message. Qt Test also fails the row if the message
    // never comes, so the move has to be reported.
    QTest::ignoreMessage(
        QtInfoMsg, QRegularExpression("Preference store was unreadable; moved it to .*corrupt-"));
    auto store = PreferenceStore::open(path());
    QVERIFY(store);
    QCOMPARE(store->keys(), QStringList());
    QVERIFY(store->setText("k", "v"));

    // Exactly one file may be set aside, and it must still hold the unreadable content byte for
    // byte, while the new store starts empty and accepts writes.
    const QStringList aside = QDir(m_dir->path()).entryList({"preferences.sqlite.corrupt-*"});
    QCOMPARE(aside.size(), 1);
    QFile kept(m_dir->filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
}

void TestPreferenceStore::updateRemovesOnInvalid()
{
    auto store = PreferenceStore::open(path());
    store->setText("k", "v");
    // An invalid QVariant returned from the function deletes the key. It is returned only if the
    // function was given "v", so the test also shows that the current value is passed in.
    QVERIFY(store->update("k", [](const QVariant &current) {
        return current.toString() == QLatin1String("v") ? QVariant() : current;
    }));
    QCOMPARE(store->getText("k"), std::nullopt);
}

void TestPreferenceStore::concurrentUpdatesFromTwoConnectionsLoseNothing()
{
    // Two connections stand for two processes (the application and the background check).
    constexpr int kIncrements = 200;
    auto first = PreferenceStore::open(path());
    auto second = PreferenceStore::open(path());
    // Reading and writing must happen under one lock inside update(). Otherwise both connections
    // could read 7 and both write 8, and one increment would vanish.
    auto increment = [](PreferenceStore *store) {
        for (int i = 0; i < kIncrements; ++i)
            store->update("count", [](const QVariant &current) {
                return QVariant(current.toLongLong() + 1);
            });
    };
    // Each thread has a store of its own, and the main thread touches the first one again only
    // after both have finished. The expected total is 2 × 200 = 400; a failed or lost update
    // leaves it lower.
    QFuture<void> a = QtConcurrent::run(increment, first.get());
    QFuture<void> b = QtConcurrent::run(increment, second.get());
    a.waitForFinished();
    b.waitForFinished();
    QCOMPARE(first->getInt("count"), std::optional<qint64>(2 * kIncrements));
}

void TestPreferenceStore::fileLayoutIsStable()
{
    // Other programs write this file; the table layout and the type names are a format.
    auto store = PreferenceStore::open(path());
    store->setText("a", "x");
    store->setBool("b", true);
    store->setInt("c", 7);
    store->setReal("d", 1.5);
    // Closes the connection so that the other program reads a finished file.
    store.reset();

    QProcess sqlite;
    // Needs the sqlite3 command-line tool on the search path. ORDER BY fixes the row order, and
    // the tool's default output separates columns with a vertical bar; a true value is stored as
    // 1.
    sqlite.start("sqlite3", {path(), "SELECT key, type, value FROM preferences ORDER BY key"});
    QVERIFY(sqlite.waitForFinished());
    QCOMPARE(sqlite.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(),
             QStringLiteral("a|text|x\nb|bool|1\nc|int|7\nd|real|1.5"));
}

void TestPreferenceStore::troubleKeepsOrMovesAside_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<bool>("movedAside");
    // Compared only where the store stays in place. In the rows that are moved aside, "kept" must
    // have no value at all.
    QTest::addColumn<QString>("keptValue"); // what "kept" reads afterwards in place
    QTest::addColumn<bool>("writable");     // while the trouble lasts

    QTest::newRow("full disk") << "full disk" << false << "yes" << false;
    // Unlike the row above, the store opens normally here and the space runs out afterwards, so
    // the writes fail instead of the opening.
    QTest::newRow("disk fills while open") << "disk fills while open" << false << "yes" << false;
    QTest::newRow("busy past the timeout") << "busy" << false << "yes" << false;
    QTest::newRow("not a database") << "not a database" << true << "" << true;
    QTest::newRow("damaged") << "damaged" << true << "" << true;
    QTest::newRow("WAL present") << "wal" << false << "from the wal" << true;
    QTest::newRow("damaged, WAL present") << "damaged wal" << true << "" << true;
}

// Only a file that really is damaged is moved aside, with its journal files; every other
// trouble keeps the store as it is, and nothing already stored is lost.
void TestPreferenceStore::troubleKeepsOrMovesAside()
{
    QFETCH(QString, trouble);
    QFETCH(bool, movedAside);
    QFETCH(QString, keptValue);
    QFETCH(bool, writable);

    fillStore(path());
    if (trouble == "not a database")
        writeFile(path(), "this is not a database\n");
    if (trouble == "damaged")
        damageSecondPage(path());
    // Matches both "wal" and "damaged wal".
    if (trouble.endsWith("wal"))
        leaveWalBehind(path());
    // Comes after leaveWalBehind(), which opens the store and replaces the main file; damage done
    // earlier would get in its way.
    if (trouble == "damaged wal")
        damageSecondPage(path());
    // Both files are recorded before the store opens them, as the reference for what must be found
    // under the new name.
    const QByteArray original = readFile(path());
    const QByteArray originalWal = readFile(path() + "-wal");

    {
        // Locals are destroyed in reverse order, so the store declared further down closes first,
        // while the lock or the full disk is still in force.
        std::optional<ExclusiveLock> lock;
        if (trouble == "busy")
            lock.emplace(path());
        std::optional<FullDisk> full;
        if (trouble == "full disk")
            full.emplace();
        auto store = PreferenceStore::open(path());
        if (trouble == "disk fills while open")
            full.emplace();
        // Opening may give no store at all while the trouble lasts; that is accepted, and only a
        // store that did open is tried with writes.
        if (store && !writable) {
            // 64 × 1024 = 65536 characters fill many pages, so the write needs new space. It must
            // report failure, and so must the update of "kept", whose old value is checked again
            // later.
            QVERIFY(!store->setText("big", QString(qsizetype(64) * 1024, QLatin1Char('x'))));
            QVERIFY(!store->update("kept", [](const QVariant &) { return QVariant("lost"); }));
        }
    }

    // Listed after the first store has closed but before the second opening, so the list shows
    // only what the first opening did.
    const QStringList aside = QDir(m_dir->path()).entryList({"preferences.sqlite.corrupt-*"});
    auto after = PreferenceStore::open(path());
    QVERIFY(after);
    if (!movedAside) {
        QCOMPARE(aside, QStringList());
        QCOMPARE(after->getText("kept"), std::optional<QString>(keptValue));
        QCOMPARE(after->getText("key-299"), std::optional<QString>(QString(40, QLatin1Char('v'))));
        return;
    }
    QCOMPARE(after->getText("kept"), std::nullopt);
    // value(0) tolerates an empty list, where first() would not; the content comparison then fails
    // instead of the program stopping.
    const QString moved = m_dir->filePath(aside.value(0));
    QCOMPARE(readFile(moved), original);
    // The WAL must move under the same new name, or SQLite could no longer pair it with its
    // database. In the rows without a WAL both sides read as empty.
    QCOMPARE(readFile(moved + "-wal"), originalWal);
}

// A writer killed at random moments leaves an intact store holding every commit it reported.
void TestPreferenceStore::killedWriterLosesNoCommit()
{
    constexpr int kKills = 30;
    // The fixed seed repeats the same delays on every run, although where a kill lands still
    // depends on scheduling.
    QRandomGenerator random(20261216);
    qint64 lastReported = 0;
    for (int round = 0; round < kKills; ++round) {
        QProcess writer;
        // Starts this same executable; main() sees the argument and runs the writer instead of the
        // tests.
        writer.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kUpdaterArgument), path()});
        // Killed at a random moment once it is updating.
        QVERIFY(writer.waitForReadyRead(60'000));
        QTest::qWait(int(random.bounded(0, 100)));
        writer.kill();
        QVERIFY(writer.waitForFinished());
        // Splitting empty output still gives one empty element, so last() is valid and the check
        // below only has to test for emptiness.
        const QList<QByteArray> lines = writer.readAllStandardOutput().trimmed().split('\n');
        if (!lines.last().isEmpty())
            lastReported = lines.last().toLongLong();

        auto store = PreferenceStore::open(path());
        QVERIFY(store);
        QCOMPARE(QDir(m_dir->path()).entryList({"preferences.sqlite.corrupt-*"}), QStringList());
        // The stored counter may be ahead, because a kill can fall between a commit and its
        // report: with 56 printed, 57 may already be stored. It must never be behind.
        QVERIFY2(store->getInt("counter").value_or(0) >= lastReported,
                 qPrintable(QStringLiteral("round %1: %2 < %3")
                                .arg(round)
                                .arg(store->getInt("counter").value_or(0))
                                .arg(lastReported)));
    }
    // Without this, a child that reported nothing would let every round pass.
    QVERIFY(lastReported > 0);
}

// The store (watch progress keyed by stream addresses that may carry an Xtream password) is
// the user's alone: a new one is made so, an existing one readable by others is tightened at
// open, and one the user made read-only gains no right.
void TestPreferenceStore::filesAreTheUsersAlone_data()
{
    QTest::addColumn<int>("before"); // the mode of an existing store, or 0 for none
    QTest::addColumn<int>("fileMode");
    QTest::newRow("new store") << 0 << 0600;
    // Opening removes the rights of group and others and leaves the owner's as they were: 0644 &
    // 0700 is 0600, and 0444 & 0700 is 0400.
    QTest::newRow("existing store, readable by all") << 0644 << 0600;
    QTest::newRow("existing store, read-only") << 0444 << 0400;
}

void TestPreferenceStore::filesAreTheUsersAlone()
{
    QFETCH(int, before);
    QFETCH(int, fileMode);
    // A subfolder is used because the mode of the store's own folder is checked too. For a new
    // store open() has to create it.
    const QString folder = m_dir->filePath("store");
    const QString file = folder + "/preferences.sqlite";
    // Keeps only the nine permission bits. A failed stat gives -1, which matches no expected mode.
    const auto modeOf = [](const QString &path) {
        struct stat info = {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777)
                                                                       : -1;
    };
    if (before != 0) {
        {
            auto store = PreferenceStore::open(file);
            QVERIFY(store);
            QVERIFY(store->setText("k", "v"));
        }
        // The folder is opened up and the file gets its starting mode only after the inner store
        // has closed, so the next open() is what has to tighten them.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(before)), 0);
    }
    auto store = PreferenceStore::open(file);
    QVERIFY(store);
    // Writes only if the owner keeps the write bit: 0600 & 0200 is not zero, 0400 & 0200 is. A
    // read-only store must still open.
    if ((fileMode & 0200) != 0)
        QVERIFY(store->setText("k", "w"));
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(file), fileMode);
    // SQLite may keep these side files while the store is open, so they are checked before it goes
    // out of scope. They can hold the same data, so the same mode is required.
    for (const char *suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(file + suffix))
            QCOMPARE(modeOf(file + suffix), fileMode);
}

// Written by hand instead of using a Qt Test macro, because the child's argument must be caught
// before Qt Test reads the command line.
int main(int argc, char **argv)
{
    // Three arguments are the program name, the marker and the store path. This branch returns
    // only if the writer fails; normally the parent kills it.
    if (argc == 3 && qstrcmp(argv[1], kUpdaterArgument) == 0)
        return updateUntilKilled(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestPreferenceStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_preference_store.moc"
