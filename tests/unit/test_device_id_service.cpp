/*
 * Checks how a device identifier comes about: cut from a GUID when enough usable characters are
 * left, drawn from random bytes otherwise, and then held in the preference store. QtTest runs each
 * function ending in _data first and calls its partner once per row, which picks the row up
 * through QFETCH. The random part is tested twice, with a fixed list of bytes for exact results
 * and with the real source for form and variety. A last test covers the GUID derived from a
 * machine id.
 */
#include "platform/device_info.h"
#include "platform/platform_registry.h"
#include "services/device_id_service.h"
#include "support/test_profile.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
// Anchored at both ends, so a longer text that merely contains a well-formed identifier fails too.
const QRegularExpression kIdentifierForm(QStringLiteral("^MAC-[A-Z0-9]{4}-[A-Z0-9]{4}$"));
}

class TestDeviceIdService : public QObject
{
    Q_OBJECT

private slots:
    void identifierFromGuid_data();
    void identifierFromGuid();
    void readableIdRejectsBiasedBytes_data();
    void readableIdRejectsBiasedBytes();
    void readableIdFromSecureSource();
    void storedIdentifierIsStable_data();
    void storedIdentifierIsStable();
    void machineGuidIsHashed();
};

void TestDeviceIdService::identifierFromGuid_data()
{
    // The optional keeps two inputs apart: an empty GUID and no GUID at all. Both must end in a
    // random identifier.
    QTest::addColumn<std::optional<QString>>("guid");
    QTest::addColumn<QString>("expected"); // empty: a random identifier of the same form

    QTest::newRow("plain") << std::optional<QString>("1234ABCD5678") << "MAC-1234-ABCD";
    QTest::newRow("hyphens and braces skipped")
        << std::optional<QString>("{12-34-AB-CD-EF}") << "MAC-1234-ABCD";
    QTest::newRow("lower case upper-cased")
        << std::optional<QString>("1234abcd-0000") << "MAC-1234-ABCD";
    QTest::newRow("exactly eight") << std::optional<QString>("ZZZZ9999") << "MAC-ZZZZ-9999";
    // Cleaning leaves 1234ABC, one character short of the eight needed, so nothing of the GUID is
    // used.
    QTest::newRow("seven after cleaning") << std::optional<QString>("12-34-ABC") << "";
    // Ten characters go in, but only the seven digits are ASCII. Counting the umlauts as letters
    // would give enough characters and an identifier that breaks the form.
    QTest::newRow("non-ASCII letters dropped") << std::optional<QString>("ÄÖÜ1234567") << "";
    QTest::newRow("empty") << std::optional<QString>("") << "";
    QTest::newRow("no GUID") << std::optional<QString>() << "";
}

void TestDeviceIdService::identifierFromGuid()
{
    QFETCH(std::optional<QString>, guid);
    QFETCH(QString, expected);
    const QString id = DeviceIdService::identifierFromGuid(guid);
    // This is all that can be checked for a random result; rows with an expected text are compared
    // exactly as well.
    QVERIFY2(kIdentifierForm.match(id).hasMatch(), qPrintable(id));
    if (!expected.isEmpty())
        QCOMPARE(id, expected);
}

void TestDeviceIdService::readableIdRejectsBiasedBytes_data()
{
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QString>("expected");

    // A byte picks a character by its remainder modulo 36, from A to Z and then 0 to 9: 25 gives
    // Z, 26 gives 0, 36 wraps round to A, and 251 leaves 35, which is 9.
    QTest::newRow("in range") << QList<int>{0, 1, 25, 26, 35, 36, 37, 251} << "ABZ09AB9";
    // 252 is 7 times 36, so the bytes 252 to 255 would make A to D more frequent than the rest.
    // They are skipped, which leaves 0 to 7 and so ABCDEFGH.
    QTest::newRow("252 and above drawn again")
        << QList<int>{252, 0, 255, 1, 253, 254, 2, 3, 4, 5, 6, 7} << "ABCD-EFGH";
}

void TestDeviceIdService::readableIdRejectsBiasedBytes()
{
    QFETCH(QList<int>, bytes);
    QFETCH(QString, expected);
    qsizetype next = 0;
    const QString id =
        DeviceIdService::generateReadableId([&] { return quint8(bytes.at(next++)); });
    // The rows write the expected text with or without a hyphen, so only the characters count
    // here. The place of the hyphen is checked in readableIdFromSecureSource().
    QCOMPARE(QString(id).remove('-'), QString(expected).remove('-'));
    // Shows that no byte was left over: the second row needs all twelve for its eight characters.
    QCOMPARE(next, bytes.size());
}

void TestDeviceIdService::readableIdFromSecureSource()
{
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{4}-[A-Z0-9]{4}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString id = DeviceIdService::generateReadableId();
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    // With 36 to the power of 8 possible texts, 50 draws should practically never repeat, so more
    // than a few repeats point to a poor source.
    QVERIFY(seen.size() > 45);
}

void TestDeviceIdService::storedIdentifierIsStable_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("keptAsStored");
    QTest::newRow("absent") << std::optional<QString>() << false;
    QTest::newRow("empty is absent") << std::optional<QString>("") << false;
    QTest::newRow("present, even in an old form")
        << std::optional<QString>("MAC-OLD1-0001") << true;
}

void TestDeviceIdService::storedIdentifierIsStable()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, keptAsStored);
    TestProfile profile;
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (stored)
        preferences->setText(DeviceIdService::kGeneratedDeviceIdKey, *stored);

    const QString first = DeviceIdService::getOrCreateDeviceId();
    if (keptAsStored)
        QCOMPARE(first, *stored);
    else
        QVERIFY(kIdentifierForm.match(first).hasMatch());
    // The identifier must have been written back, since a random one could not be made again by
    // the next call.
    QCOMPARE(preferences->getText(DeviceIdService::kGeneratedDeviceIdKey),
             std::optional<QString>(first));
    QCOMPARE(DeviceIdService::getOrCreateDeviceId(), first);
}

void TestDeviceIdService::machineGuidIsHashed()
{
    const QByteArray machineId = "0123456789abcdef0123456789abcdef";
    const QString guid = DeviceInfo::guidFromMachineId(machineId);
    QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                .match(guid)
                .hasMatch());
    // The hyphens go first, so that a run of machine id digits crossing a group boundary is found
    // as well.
    QVERIFY(!QString(guid).remove('-').contains(QString::fromLatin1(machineId.left(8)),
                                                Qt::CaseInsensitive));
    // The same machine must get the same GUID each time, so nothing random may enter the hash.
    QCOMPARE(DeviceInfo::guidFromMachineId(machineId), DeviceInfo::guidFromMachineId(machineId));
    QVERIFY(DeviceInfo::guidFromMachineId(machineId) != DeviceInfo::guidFromMachineId("other"));
}

QTEST_GUILESS_MAIN(TestDeviceIdService)
#include "test_device_id_service.moc"
