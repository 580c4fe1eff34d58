#include "services/channel_catalog.h"

#include "services/channel_ingest.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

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
    QJsonArray list;
    for (const ChannelEntry &entry : entries)
        list.append(entry);
    return ChannelIngest::fromList(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

SharedCatalog ChannelCatalog::empty()
{
    static const SharedCatalog none = std::make_shared<const ChannelCatalog>();
    return none;
}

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
    return QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size())).object();
}

ChannelList ChannelCatalog::entries() const
{
    ChannelList list;
    list.reserve(size());
    for (qsizetype position = 0; position < size(); ++position)
        list << entry(position);
    return list;
}
