#include "platform/preference_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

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

private:
    QString path() const { return m_dir->filePath("preferences.sqlite"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPreferenceStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestPreferenceStore::typedValuesRoundTrip()
{
    auto store = PreferenceStore::open(path());
    QVERIFY(store);
    QVERIFY(store->setText("t", QStringLiteral("héllo \"'; DROP TABLE preferences; --")));
    QVERIFY(store->setBool("b", true));
    QVERIFY(store->setInt("i", 1LL << 40));
    QVERIFY(store->setReal("r", 18.5));
    QCOMPARE(store->getText("t"), std::optional<QString>("héllo \"'; DROP TABLE preferences; --"));
    QCOMPARE(store->getBool("b"), std::optional<bool>(true));
    QCOMPARE(store->getInt("i"), std::optional<qint64>(1LL << 40));
    QCOMPARE(store->getReal("r"), std::optional<double>(18.5));
    QCOMPARE(store->getText("missing"), std::nullopt);
}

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
    PreferenceStore::open(path())->setText("selected_locale", "de");
    QCOMPARE(PreferenceStore::open(path())->getText("selected_locale"),
             std::optional<QString>("de"));
}

void TestPreferenceStore::removeDeletesKey()
{
    auto store = PreferenceStore::open(path());
    store->setBool("x", false);
    QVERIFY(store->remove("x"));
    QCOMPARE(store->getBool("x"), std::nullopt);
    QVERIFY(store->remove("never-there"));
}

void TestPreferenceStore::unreadableFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("plain text") << QByteArray("this is not a database\n");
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
    file.close();

    QTest::ignoreMessage(
        QtInfoMsg, QRegularExpression("Preference store was unreadable; moved it to .*corrupt-"));
    auto store = PreferenceStore::open(path());
    QVERIFY(store);
    QCOMPARE(store->keys(), QStringList());
    QVERIFY(store->setText("k", "v"));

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
    auto increment = [](PreferenceStore *store) {
        for (int i = 0; i < kIncrements; ++i)
            store->update("count", [](const QVariant &current) {
                return QVariant(current.toLongLong() + 1);
            });
    };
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
    store.reset();

    QProcess sqlite;
    sqlite.start("sqlite3", {path(), "SELECT key, type, value FROM preferences ORDER BY key"});
    QVERIFY(sqlite.waitForFinished());
    QCOMPARE(sqlite.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(),
             QStringLiteral("a|text|x\nb|bool|1\nc|int|7\nd|real|1.5"));
}

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "test_preference_store.moc"
