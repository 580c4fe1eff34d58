/*
 * Checks how content and player preferences are defaulted, encoded as text and read back, and how
 * a channel list is sorted. The services are called without instances and share their state
 * through the preference store of the platform registry. A new profile for each test or data row
 * keeps stored values from leaking into the next one. Several tests write or read that store
 * directly, to plant text no setter would produce or to pin down the exact keys and spellings on
 * disk.
 */
#include "platform/platform_registry.h"
#include "services/content_prefs_service.h"
#include "services/player_settings_service.h"
#include "support/test_profile.h"

#include <QtTest>

namespace {

ChannelList entries(const QStringList &names)
{
    ChannelList list;
    for (const QString &name : names)
        list << (name == QLatin1String("<none>") ? QJsonObject{{"url", "u"}}
                                                 : QJsonObject{{"name", name}});
    return list;
}

QStringList namesOf(const ChannelList &list)
{
    QStringList names;
    for (const ChannelEntry &entry : list)
        names << (entry.contains("name") ? entry.value("name").toString()
                                         : QStringLiteral("<none>"));
    return names;
}

} // namespace

class TestPreferenceServices : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row as well, so a key that a row does not set is truly absent when the
    // service reads it.
    void init() { m_profile = std::make_unique<TestProfile>(); }
    void cleanup() { m_profile.reset(); }
    void freshInstallDefaults();
    void applySort_data();
    void applySort();
    void applySortLeavesArgumentUnchanged();
    void enumerationReading_data();
    void enumerationReading();
    void colourWriting_data();
    void colourWriting();
    void colourReading_data();
    void colourReading();
    void settersRoundTrip();

private:
    std::unique_ptr<TestProfile> m_profile;
};

void TestPreferenceServices::freshInstallDefaults()
{
    QCOMPARE(ContentPrefsService::getSortOrder(), QString("default"));
    QCOMPARE(ContentPrefsService::getContentFilter(), QString("all"));
    QCOMPARE(ContentPrefsService::getContinueWatchingEnabled(), true);
    QCOMPARE(PlayerSettingsService::getStreamMode(), StreamMode::balanced);
    QCOMPARE(PlayerSettingsService::getDecodingMode(), DecodingMode::auto_);
    // The values are the enabled flag, the size, the text colour and the background colour, with
    // colours as 0xAARRGGBB.
    const SubtitleSettings expected{true, 18.0, 0xFFFFFFFF, 0x99000000};
    QCOMPARE(PlayerSettingsService::loadAll(), std::optional<SubtitleSettings>(expected));
    // The alpha is the top byte: 0x99 is 9 × 16 + 9 = 153, or 60% of 255.
    QCOMPARE(qAlpha(expected.backgroundColor), 153);
}

void TestPreferenceServices::applySort_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("expected");

    const QStringList bac{"b", "A", "c"};
    QTest::newRow("name_asc ignores case") << bac << "name_asc" << QStringList{"A", "b", "c"};
    QTest::newRow("name_desc") << bac << "name_desc" << QStringList{"c", "b", "A"};
    // An order the service does not recognise falls back to ascending names, not to the incoming
    // order.
    QTest::newRow("unknown sorts ascending") << bac << "by_rating" << QStringList{"A", "b", "c"};
    QTest::newRow("empty text sorts ascending") << bac << "" << QStringList{"A", "b", "c"};
    QTest::newRow("default keeps order") << bac << "default" << bac;
    QTest::newRow("added_asc keeps order") << bac << "added_asc" << bac;
    // Nothing is compared here: the incoming list is taken to be in the order of adding and is
    // turned round, so b, A, c becomes c, A, b.
    QTest::newRow("added_desc reverses") << bac << "added_desc" << QStringList{"c", "A", "b"};
    QTest::newRow("added_desc on empty") << QStringList{} << "added_desc" << QStringList{};
    // An entry without a name sorts before all named ones and is neither dropped nor given a name.
    QTest::newRow("missing name counts as empty")
        << QStringList{"b", "<none>", "a"} << "name_asc" << QStringList{"<none>", "a", "b"};
    // Names are ordered by character code, not by language rules: é is 233 and z is 122, so é
    // comes last. A locale-aware comparison would put it between a and z.
    QTest::newRow("accented letters after z")
        << QStringList{"é", "z", "a"} << "name_asc" << QStringList{"a", "z", "é"};
}

void TestPreferenceServices::applySort()
{
    QFETCH(QStringList, names);
    QFETCH(QString, order);
    QFETCH(QStringList, expected);
    QCOMPARE(namesOf(ContentPrefsService::applySort(entries(names), order)), expected);
}

void TestPreferenceServices::applySortLeavesArgumentUnchanged()
{
    // The order b, a is altered by both calls below, since sorting and reversing each give a, b. A
    // change made in place would therefore show in either case.
    const ChannelList original = entries({"b", "a"});
    ContentPrefsService::applySort(original, "name_asc");
    ContentPrefsService::applySort(original, "added_desc");
    QCOMPARE(original, entries({"b", "a"}));
}

void TestPreferenceServices::enumerationReading_data()
{
    QTest::addColumn<QString>("key");
    // An optional keeps "key never written" apart from "key holds some text".
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("stream absent") << "stream_mode" << std::optional<QString>() << "balanced";
    QTest::newRow("stream lowLatency")
        << "stream_mode" << std::optional<QString>("lowLatency") << "lowLatency";
    QTest::newRow("stream stability")
        << "stream_mode" << std::optional<QString>("stability") << "stability";
    // Stored names are matched exactly. A different case, an unknown word or a leading space gives
    // the default instead of an error.
    QTest::newRow("stream wrong case")
        << "stream_mode" << std::optional<QString>("LowLatency") << "balanced";
    QTest::newRow("stream unknown")
        << "stream_mode" << std::optional<QString>("turbo") << "balanced";
    // The stored and reported name is "auto", while the enumerator is auto_ because auto is a C++
    // keyword.
    QTest::newRow("decoding absent") << "decoding_mode" << std::optional<QString>() << "auto";
    QTest::newRow("decoding hardware")
        << "decoding_mode" << std::optional<QString>("hardware") << "hardware";
    QTest::newRow("decoding software")
        << "decoding_mode" << std::optional<QString>("software") << "software";
    QTest::newRow("decoding padded")
        << "decoding_mode" << std::optional<QString>(" software") << "auto";
}

void TestPreferenceServices::enumerationReading()
{
    QFETCH(QString, key);
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, expected);
    // Written straight to the store, because the setters take enumerators and could not produce
    // the invalid spellings.
    if (stored)
        PlatformRegistry::instance().preferences()->setText(key, *stored);
    // The two getters return different enumeration types, so both are turned into names to share
    // one comparison. A key other than "stream_mode" is read as the decoding mode.
    const QString actual =
        key == QLatin1String("stream_mode")
            ? PlayerSettingsService::nameOf(PlayerSettingsService::getStreamMode())
            : PlayerSettingsService::nameOf(PlayerSettingsService::getDecodingMode());
    QCOMPARE(actual, expected);
}

// Colours are stored as exactly eight upper-case hexadecimal digits, alpha first. Leading zeros
// are kept, so 0x0000000A is written as 0000000A and not as A.
void TestPreferenceServices::colourWriting_data()
{
    QTest::addColumn<quint32>("argb");
    QTest::addColumn<QString>("text");
    QTest::newRow("half-transparent red") << quint32(0x80FF0000) << "80FF0000";
    QTest::newRow("transparent black keeps eight digits") << quint32(0x00000000) << "00000000";
    QTest::newRow("small value padded") << quint32(0x0000000A) << "0000000A";
    QTest::newRow("opaque white") << quint32(0xFFFFFFFF) << "FFFFFFFF";
}

void TestPreferenceServices::colourWriting()
{
    QFETCH(quint32, argb);
    QFETCH(QString, text);
    PlayerSettingsService::setSubtitleColor(argb);
    // The stored text is checked as well as the value read back; a writer and a reader that shared
    // the same wrong format would pass the second check alone.
    QCOMPARE(PlatformRegistry::instance().preferences()->getText("sub_color"),
             std::optional<QString>(text));
    QCOMPARE(PlayerSettingsService::loadAll()->textColor, QRgb(argb));
}

void TestPreferenceServices::colourReading_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<quint32>("background");
    QTest::newRow("upper") << "99000000" << true << quint32(0x99000000);
    QTest::newRow("lower case hex") << "80ff00aa" << true << quint32(0x80FF00AA);
    // Short text is read as a plain number, with no opaque alpha added: FF becomes 0x000000FF,
    // which is blue with alpha 0.
    QTest::newRow("short text") << "FF" << true << quint32(0x000000FF);
    // The letter r is not a hexadecimal digit. One unreadable colour makes loadAll() return
    // nothing at all instead of defaulting that field, so the background column is not compared
    // for this row.
    QTest::newRow("not hexadecimal") << "red" << false << quint32(0);
}

void TestPreferenceServices::colourReading()
{
    QFETCH(QString, stored);
    QFETCH(bool, loads);
    QFETCH(quint32, background);
    PlatformRegistry::instance().preferences()->setText("sub_bg_color", stored);
    // The expected message has to be announced before the call that logs it, and Qt Test fails the
    // row if it never appears.
    if (!loads)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("Subtitle settings error"));
    const std::optional<SubtitleSettings> settings = PlayerSettingsService::loadAll();
    QCOMPARE(settings.has_value(), loads);
    if (loads)
        QCOMPARE(settings->backgroundColor, QRgb(background));
}

void TestPreferenceServices::settersRoundTrip()
{
    ContentPrefsService::setSortOrder("name_desc");
    ContentPrefsService::setContentFilter("movie");
    ContentPrefsService::setContinueWatchingEnabled(false);
    PlayerSettingsService::setStreamMode(StreamMode::lowLatency);
    PlayerSettingsService::setDecodingMode(DecodingMode::software);
    PlayerSettingsService::setSubtitlesEnabled(false);
    PlayerSettingsService::setSubtitleSize(24.5);
    // Zero is a real colour here. It must come back as zero and not be taken for an unset value,
    // which would give the default 0x99000000.
    PlayerSettingsService::setSubtitleBgColor(0x00000000);

    PreferenceStore *store = PlatformRegistry::instance().preferences();
    // Key names and spellings are checked in the store itself, since values already saved under
    // them must stay readable.
    QCOMPARE(store->getText("content_sort_order"), std::optional<QString>("name_desc"));
    QCOMPARE(store->getText("stream_mode"), std::optional<QString>("lowLatency"));
    QCOMPARE(store->getText("decoding_mode"), std::optional<QString>("software"));
    QCOMPARE(ContentPrefsService::getContentFilter(), QString("movie"));
    QCOMPARE(ContentPrefsService::getContinueWatchingEnabled(), false);
    // The text colour is the one subtitle field not set above, so it keeps its default of opaque
    // white while the other three change.
    const SubtitleSettings expected{false, 24.5, 0xFFFFFFFF, 0x00000000};
    QCOMPARE(PlayerSettingsService::loadAll(), std::optional<SubtitleSettings>(expected));
}

// Creates only a QCoreApplication, so the test needs no display; QRgb is a plain integer and works
// without a GUI application.
QTEST_GUILESS_MAIN(TestPreferenceServices)
#include "test_preference_services.moc"
