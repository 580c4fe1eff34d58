/*
 * Fills a CompactJsonObject and a QJsonObject with the same entries and compares their serialised
 * bytes, with Qt's compact output as the reference. One test varies the text to exercise escaping
 * and encoding, the other varies the keys to exercise sorting and replacement.
 */
#include "compact_json_object.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The entry writer must give the very bytes QJsonDocument gives: stored entries are sent as
// they are, and clients compare them with what they were sent before.
class TestCompactJsonObject : public QObject
{
    Q_OBJECT

private slots:
    void writesWhatQtWrites_data();
    void writesWhatQtWrites();
    void ordersKeysAsQtDoes();
};

void TestCompactJsonObject::writesWhatQtWrites_data()
{
    QTest::addColumn<QString>("text");
    QString everyAscii;
    // Includes NUL and the other control characters, the quote and the backslash, which JSON has
    // to escape.
    for (char16_t character = 0; character < 0x80; ++character)
        everyAscii += QChar(character);
    QTest::newRow("empty") << QString();
    QTest::newRow("every ascii character") << everyAscii;
    QTest::newRow("latin-1 and greek") << QStringLiteral("Caf\u00E9 \u00A0\u0085 \u03A9mega");
    QTest::newRow("cjk and arabic") << QStringLiteral("\u65E5\u672C \u0642\u0646\u0627\u0629");
    QTest::newRow("emoji") << QStringLiteral("Film \U0001F3AC night");
    QTest::newRow("separators") << QStringLiteral("a\u2028b\u2029c\uFEFFd");
    // A lone surrogate has no valid UTF-8 form, so these two rows pin whatever Qt writes in its
    // place.
    QTest::newRow("unpaired high surrogate") << QString(u"x\xD83Cy"_qs);
    QTest::newRow("unpaired low surrogate at the end") << QString(u"x\xDF2C"_qs);
}

void TestCompactJsonObject::writesWhatQtWrites()
{
    QFETCH(QString, text);
    CompactJsonObject written;
    written.insert(QStringLiteral("name"), text);
    written.insert(QStringLiteral("id"), qint64{-42});
    CompactJsonObject nested;
    // Using the text as key too checks that keys are escaped like values. For the empty row the
    // whole result is {"headers":{"":""},"id":-42,"name":""}, sorted although name was inserted
    // first.
    nested.insert(text, text);
    written.insert(QStringLiteral("headers"), nested);
    const QJsonObject expected{{QStringLiteral("name"), text},
                               {QStringLiteral("id"), -42},
                               {QStringLiteral("headers"), QJsonObject{{text, text}}}};
    QCOMPARE(written.toJson(), QJsonDocument(expected).toJson(QJsonDocument::Compact));
}

void TestCompactJsonObject::ordersKeysAsQtDoes()
{
    // Unsorted on purpose of the test: by code unit Zeta comes before category, tvgId before
    // tvgName, and the accented key last.
    const QStringList keys{QStringLiteral("url"),           QStringLiteral("userAgent"),
                           QStringLiteral("tvgName"),       QStringLiteral("tvgId"),
                           QStringLiteral("Zeta"),          QStringLiteral("category"),
                           QStringLiteral("\u00E9t\u00E9"), QStringLiteral("contentType")};
    CompactJsonObject written;
    QJsonObject expected;
    for (const QString &key : keys) {
        written.insert(key, key);
        expected.insert(key, key);
    }
    // A later value replaces the earlier one.
    written.insert(QStringLiteral("url"), QStringLiteral("second"));
    expected.insert(QStringLiteral("url"), QStringLiteral("second"));
    QCOMPARE(written.toJson(), QJsonDocument(expected).toJson(QJsonDocument::Compact));
}

QTEST_GUILESS_MAIN(TestCompactJsonObject)
#include "test_compact_json_object.moc"
