/*
 * Holds a channel list compactly: each row has its kind and small spans that point into two shared
 * byte buffers, one with the JSON of the entries and one with display texts. fromEntries() fills
 * the buffers once; afterwards the accessors resolve spans through view(), and whole entries are
 * parsed from their JSON on demand. A built catalogue is shared as const, and the positions given
 * to it must be below size(), as the accessors do not check them.
 */
#include "services/channel_catalog.h"

#include <QJsonDocument>

namespace {

// The order must match ChannelCatalog::Field, whose values index the same slots in Row::fields.
constexpr const char *kFieldKeys[ChannelCatalog::kFieldCount] = {"name", "url", "logo", "category"};

// Absent is kept for a missing key alone; null, a number or an unknown text is Other.
ChannelCatalog::Kind kindOf(const QJsonValue &contentType)
{
    if (contentType.isUndefined())
        return ChannelCatalog::Kind::Absent;
    const QString text = contentType.isString() ? contentType.toString() : QString();
    if (text == QLatin1String("live"))
        return ChannelCatalog::Kind::Live;
    if (text == QLatin1String("movie"))
        return ChannelCatalog::Kind::Movie;
    if (text == QLatin1String("series"))
        return ChannelCatalog::Kind::Series;
    return ChannelCatalog::Kind::Other;
}

QString kindText(ChannelCatalog::Kind kind)
{
    switch (kind) {
    case ChannelCatalog::Kind::Live:
        return QStringLiteral("live");
    case ChannelCatalog::Kind::Movie:
        return QStringLiteral("movie");
    case ChannelCatalog::Kind::Series:
        return QStringLiteral("series");
    default:
        return {};
    }
}

} // namespace

ChannelCatalog::ChannelCatalog(Columns columns) : m_columns(std::move(columns)) {}

SharedCatalog ChannelCatalog::fromEntries(const ChannelList &entries)
{
    if (entries.isEmpty())
        return empty();
    Columns columns;
    columns.rows.reserve(size_t(entries.size()));
    const auto place = [](QByteArray &text, const QByteArray &bytes) {
        // The span is taken before the append, so its offset is the old end: 4 bytes added to a
        // 10-byte buffer give {10, 4}.
        const Span span{quint32(text.size()), quint32(bytes.size())};
        text.append(bytes);
        return span;
    };
    for (const ChannelEntry &entry : entries) {
        Row row;
        row.json = place(columns.source, QJsonDocument(entry).toJson(QJsonDocument::Compact));
        for (int field = 0; field < kFieldCount; ++field) {
            const QLatin1String key(kFieldKeys[field]);
            // A skipped field keeps its default span, which has() must read as absent. A field
            // that is present but empty gets size 0 instead.
            if (!entry.contains(key))
                continue;
            row.fields[field] = place(columns.pool, displayText(entry.value(key)).toUtf8());
            // The flag shares the offset's bits and tells view() which buffer to use; view() masks
            // it out again.
            row.fields[field].offset |= Span::kInPool;
        }
        row.kind = kindOf(entry.value(QLatin1String("contentType")));
        // Each comparison adds 0 or 1. Absent and Other rows are not counted, so the three counts
        // may sum to less than the rows.
        columns.counts.live += row.kind == Kind::Live;
        columns.counts.movie += row.kind == Kind::Movie;
        columns.counts.series += row.kind == Kind::Series;
        columns.rows.push_back(row);
    }
    return std::make_shared<const ChannelCatalog>(std::move(columns));
}

SharedCatalog ChannelCatalog::empty()
{
    static const SharedCatalog none = std::make_shared<const ChannelCatalog>();
    return none;
}

// The result points into this catalogue's buffers and is valid only while the catalogue lives.
QByteArrayView ChannelCatalog::view(Span span) const
{
    if (span.size == Span::kAbsent)
        return {};
    if (span.offset & Span::kInPool)
        return QByteArrayView(m_columns.pool).sliced(span.offset & ~Span::kInPool, span.size);
    return QByteArrayView(m_columns.source).sliced(span.offset, span.size);
}

QByteArrayView ChannelCatalog::utf8(qsizetype position, Field field) const
{
    return view(m_columns.rows[size_t(position)].fields[int(field)]);
}

QString ChannelCatalog::text(qsizetype position, Field field) const
{
    return QString::fromUtf8(utf8(position, field));
}

bool ChannelCatalog::has(qsizetype position, Field field) const
{
    return m_columns.rows[size_t(position)].fields[int(field)].size != Span::kAbsent;
}

QString ChannelCatalog::contentType(qsizetype position) const
{
    const Kind type = kind(position);
    // Other does not record the original text, so only these rows pay for parsing their JSON
    // again.
    if (type != Kind::Other)
        return kindText(type);
    return displayText(entry(position).value(QLatin1String("contentType")));
}

QByteArrayView ChannelCatalog::json(qsizetype position) const
{
    return view(m_columns.rows[size_t(position)].json);
}

ChannelEntry ChannelCatalog::entry(qsizetype position) const
{
    const QByteArrayView text = json(position);
    // fromRawData() wraps the bytes without copying them, which works because the buffer outlives
    // the parse.
    return QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size())).object();
}

// Parses every row anew, so the cost grows with the whole catalogue; use the field accessors for
// single values.
ChannelList ChannelCatalog::entries() const
{
    ChannelList list;
    list.reserve(size());
    for (qsizetype position = 0; position < size(); ++position)
        list << entry(position);
    return list;
}
