/*
 * Turns the bytes of a channels reply into a ChannelCatalog, first with a strict forward-only
 * reader on simdjson and, if that gives up, with a general one that builds QJsonObject entries.
 * ChannelIngest::read converts the body to UTF-8, adds padding and lets Reader walk the text once,
 * filling one Columns object. Rows hold offsets into that text, or into a pool for texts whose
 * shown form differs from their JSON form. The helpers throw NotTaken on any doubt, which drops
 * the partial result and restarts from the original body in readInGeneral.
 */
#include "services/channel_ingest.h"

#include "services/service_error.h"
#include "services/service_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <simdjson.h>
#include <string_view>

namespace {

namespace od = simdjson::ondemand;
using Columns = ChannelCatalog::Columns;
using Span = ChannelCatalog::Span;

// The fast reader met something it leaves to the general one.
struct NotTaken
{
};

// Turns a simdjson error into NotTaken, so that one failure at any depth unwinds the whole fast
// read. The error code itself is dropped because the general reader words the message.
void check(simdjson::error_code error)
{
    if (error != simdjson::SUCCESS)
        throw NotTaken{};
}

// Unwraps a simdjson result or gives up the fast read, so a caller never goes on with a value that
// failed to parse.
template<typename T> T take(simdjson::simdjson_result<T> result)
{
    T value{};
    check(std::move(result).get(value));
    return value;
}

// Bytes allocated past the end of the text (a shared copy: reading it detaches nothing).
qsizetype roomAfter(QByteArray text)
{
    return text.data_ptr().freeSpaceAtEnd();
}

// The raw token can carry the whitespace that follows it: `"News"  ,` yields eight characters and
// is cut to the six of `"News"`. Call it before the value is read, since reading moves the parser
// on. The result points into the source text.
std::string_view trimmedToken(od::value &value)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                              token.back() == '\t'))
        token.remove_suffix(1);
    return token;
}

// Reads every value that is not a column, so that a reply the general reader would refuse is
// never taken: the fast reader checks atoms only when they are read.
void validate(od::value value)
{
    switch (take(value.type())) {
    case od::json_type::object:
        for (auto field : take(value.get_object())) {
            take(field.unescaped_key());
            validate(take(field.value()));
        }
        return;
    case od::json_type::array:
        for (auto item : take(value.get_array()))
            validate(take(item));
        return;
    case od::json_type::string:
        take(value.get_string());
        return;
    case od::json_type::number:
        take(value.get_double());
        return;
    case od::json_type::boolean:
        take(value.get_bool());
        return;
    case od::json_type::null:
        // The type is judged from the first character alone, so the word must still be checked to
        // be exactly null.
        if (!take(value.is_null()))
            throw NotTaken{};
        return;
    }
}

// Good for one reply: readReply ends by moving the columns out. The text passed in must outlive
// the reader, and its buffer must not change while reading, because spans are computed as
// distances from its start.
class Reader
{
public:
    explicit Reader(const QByteArray &text) : m_text(text) { m_columns.source = text; }

    // The "channels" list of an accepted reply.
    Columns readReply()
    {
        // The document stays a member because entryEnd and requireEnd ask it where the parser
        // stands.
        m_document = take(m_parser.iterate(padded()));
        bool success = false;
        bool seenSuccess = false;
        bool seenChannels = false;
        for (auto field : take(m_document.get_object())) {
            const std::string_view key = take(field.unescaped_key());
            od::value value = take(field.value());
            if (key == "success") {
                // A repeated "success" or "channels" is left to the general reader rather than
                // choosing between the two here.
                if (seenSuccess)
                    throw NotTaken{};
                seenSuccess = true;
                // The type is tested first, so 1 or "true" does not count as success. The throw
                // below then lets the general reader decide the result.
                success = take(value.type()) == od::json_type::boolean && take(value.get_bool());
                if (!success)
                    throw NotTaken{};
            } else if (key == "channels") {
                if (seenChannels)
                    throw NotTaken{};
                seenChannels = true;
                readList(value);
            } else {
                validate(value);
            }
        }
        // Reached with success still false only when the key is missing, as a false value has
        // already thrown above.
        if (!success)
            throw NotTaken{};
        requireEnd();
        return finish();
    }

private:
    // Nothing may follow the document.
    void requireEnd()
    {
        // At the end of the text the parser answers OUT_OF_BOUNDS instead of a location. Any other
        // answer means there is more after the closing brace.
        const char *rest = nullptr;
        if (m_document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
            throw NotTaken{};
    }

    simdjson::padded_string_view padded()
    {
        // The parser reads a few bytes past the end: the text comes with room for them.
        return simdjson::padded_string_view(m_text.constData(), size_t(m_text.size()),
                                            size_t(m_text.size() + roomAfter(m_text)));
    }

    void readList(od::value value)
    {
        const od::json_type type = take(value.type());
        if (type == od::json_type::null)
            return;
        if (type != od::json_type::array)
            throw NotTaken{};
        for (auto item : take(value.get_array()))
            readEntry(take(item));
    }

    // Adds one row for one object. A key that is missing leaves its span at kAbsent, and when a
    // key is repeated the last value wins.
    void readEntry(od::value value)
    {
        if (take(value.type()) != od::json_type::object)
            throw NotTaken{};
        // The opening brace has to be noted now, because get_object moves the parser into the
        // entry.
        const char *start = trimmedToken(value).data();
        ChannelCatalog::Row row;
        for (auto field : take(value.get_object())) {
            const std::string_view key = take(field.unescaped_key());
            od::value fieldValue = take(field.value());
            if (key == "name")
                row.fields[int(ChannelCatalog::Field::Name)] = readText(fieldValue);
            else if (key == "url")
                row.fields[int(ChannelCatalog::Field::Url)] = readText(fieldValue);
            else if (key == "logo")
                row.fields[int(ChannelCatalog::Field::Logo)] = readText(fieldValue);
            else if (key == "category")
                row.fields[int(ChannelCatalog::Field::Category)] = readText(fieldValue);
            else if (key == "contentType")
                row.kind = readKind(fieldValue);
            else
                validate(fieldValue);
        }
        // Valid only after the loop has run to its end, when the parser has passed the entry's
        // closing brace.
        row.json = spanOf(std::string_view(start, size_t(entryEnd(start) - start)));
        // Counted once the whole entry is read, so a repeated "contentType" adds to one count at
        // most.
        switch (row.kind) {
        case ChannelCatalog::Kind::Live:
            ++m_columns.counts.live;
            break;
        case ChannelCatalog::Kind::Movie:
            ++m_columns.counts.movie;
            break;
        case ChannelCatalog::Kind::Series:
            ++m_columns.counts.series;
            break;
        default:
            break;
        }
        m_columns.rows.push_back(row);
    }

    // The entry's closing brace: the reader now stands on the token after it.
    const char *entryEnd(const char *start)
    {
        // In `{"name":"A"} , {` the parser stands on the comma after the first entry. Stepping
        // back over the space stops just behind the brace, so the span covers the braces and
        // nothing after them.
        const char *end = take(m_document.current_location());
        while (end > start && end[-1] != '}')
            --end;
        return end;
    }

    // Takes only views that lie inside m_text. Text returned by get_string lies in the parser's
    // own buffer and has to go through pooled instead.
    Span spanOf(std::string_view inSource) const
    {
        return {quint32(inSource.data() - m_text.constData()), quint32(inSource.size())};
    }

    Span pooled(std::string_view text)
    {
        // The offset is the pool size before the append. With 10 bytes in the pool, "true" gets
        // offset 10 with the top bit set and size 4, and the pool grows to 14.
        const Span span{quint32(m_columns.pool.size()) | Span::kInPool, quint32(text.size())};
        m_columns.pool.append(text.data(), qsizetype(text.size()));
        return span;
    }

    Span pooled(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        return pooled(std::string_view(utf8.constData(), size_t(utf8.size())));
    }

    // Gives the span of a column's shown text, without copying when the JSON form already is that
    // text. It must agree with displayText, which formats the same fields elsewhere.
    Span readText(od::value &value)
    {
        switch (take(value.type())) {
        case od::json_type::string: {
            // The token is taken before get_string consumes the value. get_string runs even when
            // its result goes unused, because it is what checks the string.
            const std::string_view token = trimmedToken(value);
            const std::string_view text = take(value.get_string());
            // Without a backslash the text equals its JSON form, so dropping the quotes is enough:
            // `"News"` has size 6 and the span starts one further with size 4.
            if (token.find('\\') == std::string_view::npos)
                return spanOf(token.substr(1, token.size() - 2));
            return pooled(text);
        }
        case od::json_type::number:
            // Going through displayText gives 7.0 as "7", the same text the general path would
            // show.
            return pooled(displayText(QJsonValue(take(value.get_double()))));
        case od::json_type::boolean:
            return pooled(take(value.get_bool()) ? std::string_view("true")
                                                 : std::string_view("false"));
        default:
            validate(value);
            // Null, lists and objects become a present but empty text, unlike a missing key, whose
            // size stays kAbsent.
            return {0, 0};
        }
    }

    // Only an exact match gives one of the three kinds. Other texts and values that are not
    // strings become Other, while Absent remains for entries without the key.
    ChannelCatalog::Kind readKind(od::value &value)
    {
        if (take(value.type()) != od::json_type::string) {
            validate(value);
            return ChannelCatalog::Kind::Other;
        }
        const std::string_view text = take(value.get_string());
        if (text == "live")
            return ChannelCatalog::Kind::Live;
        if (text == "movie")
            return ChannelCatalog::Kind::Movie;
        if (text == "series")
            return ChannelCatalog::Kind::Series;
        return ChannelCatalog::Kind::Other;
    }

    // Frees the spare room left by growth, since the columns do not change from here on. The move
    // empties the reader, so this must be its last step.
    Columns finish()
    {
        m_columns.rows.shrink_to_fit();
        m_columns.pool.squeeze();
        return std::move(m_columns);
    }

    // Shares its buffer with m_columns.source, so offsets measured from here also hold in the
    // finished catalogue.
    const QByteArray &m_text;
    od::parser m_parser;
    od::document m_document;
    Columns m_columns;
};

// The text with the room the parser needs past its end; the body as received has it already.
QByteArray withPadding(QByteArray text)
{
    // reserve gives this copy a larger buffer of its own and leaves the text's size as it was, so
    // the padding never counts as content.
    if (roomAfter(text) < qsizetype(simdjson::SIMDJSON_PADDING))
        text.reserve(text.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    return text;
}

// A missing or null list counts as an empty one, while any other value that is not a list is an
// error.
QJsonArray requireList(const QJsonObject &reply)
{
    const QJsonValue value = reply.value(QLatin1String("channels"));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ServiceError(QStringLiteral("\"channels\" is not a list"));
    return value.toArray();
}

// The general reader: exact JSON rules and messages, for the replies the fast one leaves.
std::optional<SharedCatalog> readInGeneral(const QByteArray &body, const QByteArray &contentType)
{
    const DecodedJson decoded = ServiceRequest::decodeJson(body, contentType);
    if (!decoded.ok())
        throw ServiceError(decoded.error);
    if (!decoded.document.isObject())
        throw ServiceError(QStringLiteral("Reply is not a JSON object"));
    const QJsonObject reply = decoded.document.object();
    // Tested before the list is looked at, so a refused reply gives nothing even if its "channels"
    // is malformed.
    if (reply.value(QLatin1String("success")) != QJsonValue(true))
        return std::nullopt;
    ChannelList entries;
    for (const QJsonValueConstRef item : requireList(reply)) {
        if (!item.isObject())
            throw ServiceError(QStringLiteral("An item of \"channels\" is not an object"));
        entries << item.toObject();
    }
    return ChannelCatalog::fromEntries(entries);
}

} // namespace

std::optional<SharedCatalog> ChannelIngest::read(const QByteArray &body,
                                                 const QByteArray &contentType)
{
    QString error;
    const std::optional<QByteArray> utf8 = ServiceRequest::utf8Of(body, contentType, &error);
    if (!utf8)
        throw ServiceError(error);
    // Declared outside the try block so that it outlives the Reader, which keeps a reference to
    // it.
    const QByteArray text = withPadding(*utf8);
    try {
        return std::make_shared<const ChannelCatalog>(Reader(text).readReply());
    } catch (const NotTaken &) {
        // Starts again from the body as received, because contentType describes those bytes and
        // not the converted text.
        return readInGeneral(body, contentType);
    }
}
