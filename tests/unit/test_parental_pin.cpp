/*
 * Checks which PINs are accepted, how a PIN becomes a stored record and how an entry is compared
 * with that record. A record is salt and hash as hex text joined by a colon, and an empty record
 * stands for no PIN. The earlier tests call the static functions directly; the last one goes
 * through the preference store, where savePin writes the record and verifyPin checks against it.
 */
#include "platform/platform_registry.h"
#include "services/parental_pin.h"
#include "support/test_profile.h"

#include <QtTest>

class TestParentalPin : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_profile = std::make_unique<TestProfile>(); }
    void cleanup() { m_profile.reset(); }
    void acceptablePins_data();
    void acceptablePins();
    void recordsDifferAndHideThePin();
    void matching_data();
    void matching();
    void saveAndVerifyThroughTheStore();

private:
    std::unique_ptr<TestProfile> m_profile;
};

void TestParentalPin::acceptablePins_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("four digits") << "0429" << true;
    QTest::newRow("three digits") << "123" << false;
    QTest::newRow("five digits") << "12345" << false;
    QTest::newRow("a letter") << "12a4" << false;
    QTest::newRow("a blank") << "12 4" << false;
    // These characters are decimal digits in Unicode, and QChar::isDigit accepts them, so the
    // check has to be limited to 0 to 9.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٣٤") << false;
    QTest::newRow("empty") << "" << false;
}

void TestParentalPin::acceptablePins()
{
    QFETCH(QString, pin);
    QFETCH(bool, acceptable);
    QCOMPARE(ParentalPin::isAcceptable(pin), acceptable);
}

void TestParentalPin::recordsDifferAndHideThePin()
{
    const QString first = ParentalPin::makeRecord("1234");
    const QString second = ParentalPin::makeRecord("1234");
    // The same PIN gives two different records, so comparing records cannot tell whether two PINs
    // are equal; matches has to work from the salt inside the record.
    QVERIFY(first != second);
    for (const QString &record : {first, second}) {
        // Salt and hash, neither of them the PIN. (The PIN's digits may well occur inside 96
        // random hex digits: about one record in 700 holds "1234" somewhere.)
        const QStringList parts = record.split(':');
        QCOMPARE(parts.size(), 2);
        QVERIFY(!parts.contains("1234"));
        QVERIFY(QByteArray::fromHex(parts.at(0).toLatin1()).size() >= ParentalPin::kSaltBytes);
        // The hash is 32 bytes, which is 64 hex digits in the record.
        QCOMPARE(QByteArray::fromHex(parts.at(1).toLatin1()).size(), 32);
        QVERIFY(ParentalPin::matches(record, "1234"));
    }
    QCOMPARE(ParentalPin::makeRecord(QString()), QString());
}

void TestParentalPin::matching_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("matches");
    const QString record = ParentalPin::makeRecord("2580");
    QTest::newRow("same PIN") << record << "2580" << true;
    QTest::newRow("other PIN") << record << "2581" << false;
    QTest::newRow("empty entry, PIN set") << record << "" << false;
    // No PIN set means that an empty entry passes and, in the next row, that any typed digits
    // fail.
    QTest::newRow("empty record, empty entry") << ""
                                               << "" << true;
    QTest::newRow("empty record, some entry") << ""
                                              << "2580" << false;
    QTest::newRow("no separator") << "abcdef"
                                  << "2580" << false;
    QTest::newRow("short salt") << ("00:" + record.section(':', 1)) << "2580" << false;
    // A record without a colon is refused outright. It is not compared as plain text, so "2580"
    // does not even match itself.
    QTest::newRow("the PIN stored in clear") << "2580"
                                             << "2580" << false;
}

void TestParentalPin::matching()
{
    QFETCH(QString, record);
    QFETCH(QString, entry);
    QFETCH(bool, matches);
    QCOMPARE(ParentalPin::matches(record, entry), matches);
}

void TestParentalPin::saveAndVerifyThroughTheStore()
{
    PreferenceStore *store = PlatformRegistry::instance().preferences();
    QCOMPARE(ParentalPin::isEnabled(), false);
    QVERIFY(ParentalPin::verifyPin(QString()));

    const QString record = ParentalPin::savePin(true, "7391");
    QCOMPARE(store->getBool("parental_enabled"), std::optional<bool>(true));
    QCOMPARE(store->getText("parental_pin"), std::optional<QString>(record));
    QVERIFY(ParentalPin::verifyPin("7391"));
    QVERIFY(!ParentalPin::verifyPin("7390"));

    // From here on the PIN has to come from what was stored. The check further down asks the
    // registry for the preferences again instead of using the pointer taken before the reopening.
    m_profile->reopenPreferences();
    QVERIFY(ParentalPin::isEnabled());
    QVERIFY(ParentalPin::verifyPin("7391"));

    // Switching off stores an empty record. The key stays present with empty text, which the
    // optional in the next check tells apart from a missing key.
    QCOMPARE(ParentalPin::savePin(false, QString()), QString());
    QCOMPARE(PlatformRegistry::instance().preferences()->getText("parental_pin"),
             std::optional<QString>(QString()));
    QVERIFY(!ParentalPin::isEnabled());
}

QTEST_GUILESS_MAIN(TestParentalPin)
#include "test_parental_pin.moc"
