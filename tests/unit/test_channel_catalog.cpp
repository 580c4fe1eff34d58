/*
 * Compares ApiService::readChannels() with a plain reading of the same bytes by Qt's JSON classes.
 * One test checks entries, text columns and counts of accepted replies; another reduces both
 * readings to an Outcome and compares them, for damaged and unusual replies too. A last test
 * checks that a selection refers to positions in a shared catalogue. When the reading rules
 * change, readInGeneral() is the reference that has to change with them.
 */
#include "screens/entry_text.h"
#include "services/api_service.h"
#include "services/channel_catalog.h"
#include "services/channel_selection.h"
#include "services/service_error.h"
#include "services/service_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// What a channels reply gives: a list of entries, nothing ("success" not true) or an error.
struct Outcome
{
    // One of "entries", "nothing" or "error". The message is filled in only for "error", and the
    // list only for "entries".
    QString kind;
    QString error;
    ChannelList entries;
};

// The reply read with Qt's JSON reader alone, the way channel replies were always read.
Outcome readInGeneral(const QByteArray &body, const QByteArray &contentType)
{
    const DecodedJson decoded = ServiceRequest::decodeJson(body, contentType);
    if (!decoded.ok())
        return {"error", decoded.error, {}};
    if (!decoded.document.isObject())
        return {"error", "Reply is not a JSON object", {}};
    const QJsonObject reply = decoded.document.object();
    // Compares with the JSON value true, so a missing field or the text "true" counts as no
    // success. This comes before the list is looked at: an unsuccessful reply gives "nothing" even
    // if its list is malformed.
    if (reply.value("success") != QJsonValue(true))
        return {"nothing", {}, {}};
    const QJsonValue list = reply.value("channels");
    // A missing or null list is a valid reply with no entries, not an error.
    if (list.isUndefined() || list.isNull())
        return {"entries", {}, {}};
    if (!list.isArray())
        return {"error", "\"channels\" is not a list", {}};
    ChannelList entries;
    for (const QJsonValue &item : list.toArray()) {
        // One wrong item rejects the whole reply: [{},1] gives an error, not a list of one entry.
        if (!item.isObject())
            return {"error", "An item of \"channels\" is not an object", {}};
        entries << item.toObject();
    }
    return {"entries", {}, entries};
}

Outcome readByCatalogue(const QByteArray &body, const QByteArray &contentType)
{
    // An exception becomes an Outcome so that its message can be compared with the reference's; an
    // empty optional becomes "nothing".
    try {
        const std::optional<SharedCatalog> catalog = ApiService::readChannels(body, contentType);
        if (!catalog)
            return {"nothing", {}, {}};
        return {"entries", {}, (*catalog)->entries()};
    } catch (const ServiceError &error) {
        return {"error", error.message(), {}};
    }
}

// The channels are inserted as raw JSON, which lets rows pass damaged text on purpose.
QByteArray replyWith(const QByteArray &channels)
{
    return R"({"success":true,"channels":)" + channels + "}";
}

} // namespace

// The catalogue a channel reply becomes, held against Qt's own reading of the same bytes.
class TestChannelCatalog : public QObject
{
    Q_OBJECT

private slots:
    void keepsEveryEntryAndField_data();
    void keepsEveryEntryAndField();
    void resultsMatchTheGeneralReader_data();
    void resultsMatchTheGeneralReader();
    void selectionsReadTheSharedCatalogue();
};

void TestChannelCatalog::keepsEveryEntryAndField_data()
{
    QTest::addColumn<QByteArray>("channels");

    QTest::newRow("plain") << QByteArray(
        R"([{"name":"A","url":"http://a/1","logo":"http://a/l.png","category":"News","contentType":"live"}])");
    QTest::newRow("escapes") << QByteArray(
        R"([{"name":"Say \"hi\" \\ \/ \u00e9 \ud83d\ude00\n","category":"A\tB","url":"http:\/\/x\/1"}])");
    QTest::newRow("scripts") << QByteArray("[{\"name\":\"\xd9\x82\xd9\x86\xd8\xa7\xd8\xa9 "
                                           "\xe6\x96\xb0\xe9\x97\xbb \xce\x95\xcf\x81\"}]");
    // Values that are not text in fields normally read as text. What each one shows is defined by
    // fieldText(), not by this row.
    QTest::newRow("numbers and words") << QByteArray(
        R"([{"name":42,"category":1.5,"url":true,"logo":false},{"name":1e21,"category":-0,"url":null,"logo":[1]},{"name":{},"category":2.0000001,"url":"","logo":null}])");
    QTest::newRow("pretty printed") << QByteArray(
        "[\n  {\n    \"name\" : \"A\" ,\n    \"tvg\" : { \"id\" : 3 }\n  } ,\n  { }\n]\n");
    // The expected name is whichever one Qt's reader keeps, so the catalogue has to settle
    // duplicates the same way.
    QTest::newRow("duplicate keys") << QByteArray(R"([{"name":"A","url":"u1","name":"B"}])");
    // Only fields at the top level of an entry count: the name is "outer", and the nested "live"
    // adds nothing to the counts.
    QTest::newRow("nested fields of the same name") << QByteArray(
        R"([{"tvg":{"name":"inner","url":"x"},"episodes":[{"name":"e1","contentType":"live"}],"name":"outer"}])");
    // Each total is 1: "Live" differs in case, and a number, null, true or a missing field matches
    // no kind.
    QTest::newRow("kinds") << QByteArray(
        R"([{"contentType":"live"},{"contentType":"Live"},{"contentType":1},{"contentType":null},{},{"contentType":"series"},{"contentType":"movie"},{"contentType":true}])");
    // The keys decode to "name" and "contentType", so the entry has to fill the name column and
    // count as a movie. Comparing raw key bytes would miss both.
    QTest::newRow("escaped keys") << QByteArray(
        R"([{"n\u0061me":"A","contentT\u0079pe":"movie"}])");
    QTest::newRow("empty list") << QByteArray("[]");
    QTest::newRow("empty entries") << QByteArray("[{},{},{}]");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly; reading it through one
    // would change the name.
    QTest::newRow("big integer") << QByteArray(R"([{"name":9007199254740993,"id":123456789012}])");
}

// Every entry comes back equal, as a JSON value, to the one the service sent; the columns
// show what the screens showed reading the entry itself; the counts follow "contentType".
void TestChannelCatalog::keepsEveryEntryAndField()
{
    QFETCH(QByteArray, channels);
    const QByteArray body = replyWith(channels);
    const QJsonArray sent = QJsonDocument::fromJson(body).object().value("channels").toArray();
    // Dereferencing needs a successful reply, which replyWith() provides.
    const SharedCatalog catalog = *ApiService::readChannels(body, "application/json");
    QCOMPARE(catalog->size(), sent.size());

    using Field = ChannelCatalog::Field;
    const std::pair<Field, QLatin1String> fields[] = {{Field::Name, QLatin1String("name")},
                                                      {Field::Url, QLatin1String("url")},
                                                      {Field::Logo, QLatin1String("logo")},
                                                      {Field::Category, QLatin1String("category")}};
    ChannelCounts counts;
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QJsonObject entry = sent.at(i).toObject();
        QCOMPARE(catalog->entry(i), entry);
        for (const auto &[field, key] : fields) {
            QCOMPARE(catalog->text(i, field), fieldText(entry, key));
            // Tells an absent field from one that is present but null or empty, which the text
            // alone may not show.
            QCOMPARE(catalog->has(i, field), entry.contains(key));
        }
        QCOMPARE(catalog->contentType(i), fieldText(entry, QLatin1String("contentType")));
        const QJsonValue kind = entry.value("contentType");
        // Each comparison adds 0 or 1.
        counts.live += kind == QJsonValue("live");
        counts.movie += kind == QJsonValue("movie");
        counts.series += kind == QJsonValue("series");
    }
    QCOMPARE(catalog->counts().live, counts.live);
    QCOMPARE(catalog->counts().movie, counts.movie);
    QCOMPARE(catalog->counts().series, counts.series);

    ChannelList entries;
    for (const QJsonValue &item : sent)
        entries << item.toObject();
    // Building a catalogue from entries already read has to give the same list back, as the route
    // through bytes does.
    QCOMPARE(ChannelCatalog::fromEntries(entries)->entries(), entries);
}

void TestChannelCatalog::resultsMatchTheGeneralReader_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");

    const QByteArray json = "application/json";
    QTest::newRow("accepted") << replyWith(R"([{"name":"A"}])") << json;
    // The list arrives before it is known whether the reply succeeded.
    QTest::newRow("list first") << QByteArray(R"({"channels":[{"name":"A"}],"success":true})")
                                << json;
    // Neither reading needs the field "x", yet damage inside it has to reject the whole reply.
    // Skipping unread values without checking them would let these rows through.
    QTest::newRow("bad word inside an unread field")
        << replyWith(R"([{"name":"A","x":tru}])") << json;
    QTest::newRow("bad number inside an unread field")
        << replyWith(R"([{"name":"A","x":[1,-]}])") << json;
    QTest::newRow("bad escape inside an unread field")
        << replyWith(R"([{"name":"A","x":"\q"}])") << json;
    QTest::newRow("trailing comma") << replyWith(R"([{"name":"A",}])") << json;
    QTest::newRow("garbage after the reply") << replyWith(R"([{"name":"A"}])") + " x" << json;
    QTest::newRow("second document") << replyWith("[]") + "{}" << json;
    QTest::newRow("cut short") << QByteArray(R"({"success":true,"channels":[{"name":"A")") << json;
    QTest::newRow("control character in a name") << replyWith("[{\"name\":\"A\x01\"}]") << json;
    QTest::newRow("lone surrogate") << replyWith(R"([{"name":"\ud800"}])") << json;
    QTest::newRow("number out of range") << replyWith(R"([{"x":1e999}])") << json;
    QTest::newRow("huge integer") << replyWith(R"([{"name":123456789012345678901234567890}])")
                                  << json;
    // Only the boolean true means success, so this gives "nothing" and no error.
    QTest::newRow("success as text") << QByteArray(R"({"success":"true","channels":[]})") << json;
    // Repeated keys in the reply itself: both readings have to settle on the same occurrence.
    QTest::newRow("success false then true")
        << QByteArray(R"({"success":false,"success":true,"channels":[{}]})") << json;
    QTest::newRow("two lists") << QByteArray(R"({"success":true,"channels":[{}],"channels":[]})")
                               << json;
    QTest::newRow("null list") << QByteArray(R"({"success":true,"channels":null})") << json;
    QTest::newRow("list of numbers") << replyWith("[{},1]") << json;
    QTest::newRow("list is an object") << replyWith(R"({"a":1})") << json;
    QTest::newRow("reply is a list") << QByteArray(R"([{"success":true}])") << json;
    QTest::newRow("invalid UTF-8") << replyWith("[{\"name\":\"\xff\"}]") << json;
    QTest::newRow("Latin-1") << replyWith("[{\"name\":\"Caf\xe9\"}]") << QByteArray("text/plain");
    // The byte C4 is a letter in ISO-8859-1 but incomplete as UTF-8, so the result depends on
    // honouring the charset named in the header.
    QTest::newRow("named charset")
        << replyWith("[{\"name\":\"\xc4\"}]") << QByteArray("application/json; charset=ISO-8859-1");
    QTest::newRow("empty body") << QByteArray() << json;
}

// Whatever the bytes, the result and the message are those of Qt's reader on the same bytes.
void TestChannelCatalog::resultsMatchTheGeneralReader()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    const Outcome expected = readInGeneral(body, contentType);
    const Outcome actual = readByCatalogue(body, contentType);
    // The kind is compared first, so a failure tells whether the readings disagree on the result
    // or only on its details.
    QCOMPARE(actual.kind, expected.kind);
    QCOMPARE(actual.error, expected.error);
    QCOMPARE(actual.entries, expected.entries);
}

// A selection is positions in one catalogue: the player reads the browser's entries through it
// without a copy of the list.
void TestChannelCatalog::selectionsReadTheSharedCatalogue()
{
    const SharedCatalog catalog = *ApiService::readChannels(
        replyWith(R"([{"name":"A"},{"name":"B"},{"name":"C"}])"), "application/json");
    // The order given is kept and nothing is sorted: index 0 of the selection is position 2, "C",
    // and index 1 is position 0, "A".
    const ChannelSelection picked(catalog, {2, 0});
    QCOMPARE(picked.count(), 2);
    QVERIFY(picked.catalog() == catalog);
    QCOMPARE(picked.textAt(0, ChannelCatalog::Field::Name), QString("C"));
    QCOMPARE(picked.entryAt(1), (QJsonObject{{"name", "A"}}));
    // Without a list of positions, the selection covers the whole catalogue.
    QCOMPARE(ChannelSelection(catalog).count(), 3);
    // A selection has to survive the trip through a QVariant with its positions intact.
    QCOMPARE(QVariant::fromValue(picked).value<ChannelSelection>().positionAt(0), 2);
}

QTEST_GUILESS_MAIN(TestChannelCatalog)
#include "test_channel_catalog.moc"
