#pragma once

#include "services/channel_counts.h"
#include "services/channel_entry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

// The entries of one loaded playlist, built once by the ingest and never changed: every screen
// shares the same object and reads it by position. The fields screens show are columns of
// places in UTF-8 text; everything else stays in the entry's own JSON, so that an entry can be
// passed on whole exactly as the service sent it.
class ChannelCatalog
{
public:
    // "contentType" as the tabs and counts read it: exactly one of the three texts, something
    // else, or absent.
    enum class Kind : quint8
    {
        Absent,
        Live,
        Movie,
        Series,
        Other
    };

    enum class Field
    {
        Name,
        Url,
        Logo,
        Category
    };
    static constexpr int kFieldCount = 4;

    // Where a text lies: in the source text, or (top bit of the offset set) in the pool of
    // texts that differ from their JSON form (escapes, numbers).
    struct Span
    {
        static constexpr quint32 kInPool = 0x8000'0000u;
        static constexpr quint32 kAbsent = 0xFFFF'FFFFu;
        quint32 offset = 0;
        quint32 size = kAbsent;
    };

    struct Row
    {
        Span json;
        Span fields[kFieldCount];
        Kind kind = Kind::Absent;
    };

    // What the ingest hands over; `source` holds the entries' JSON text.
    struct Columns
    {
        QByteArray source;
        QByteArray pool;
        std::vector<Row> rows;
        ChannelCounts counts;
    };

    ChannelCatalog() = default;
    explicit ChannelCatalog(Columns columns);

    // A catalogue of entries made in the program (favourites, episodes, tests).
    static std::shared_ptr<const ChannelCatalog> fromEntries(const ChannelList &entries);
    static std::shared_ptr<const ChannelCatalog> empty();

    qsizetype size() const { return qsizetype(m_columns.rows.size()); }
    bool isEmpty() const { return m_columns.rows.empty(); }
    const ChannelCounts &counts() const { return m_columns.counts; }

    // A field as the screens show it: text as it is, numbers in decimal, booleans as words,
    // anything else (or absent) empty.
    QString text(qsizetype position, Field field) const;
    QByteArrayView utf8(qsizetype position, Field field) const;
    bool has(qsizetype position, Field field) const;
    bool hasUrl(qsizetype position) const { return !utf8(position, Field::Url).isEmpty(); }
    Kind kind(qsizetype position) const { return m_columns.rows[size_t(position)].kind; }
    // The "contentType" text, as the screens show it.
    QString contentType(qsizetype position) const;

    // The entry as the service sent it.
    ChannelEntry entry(qsizetype position) const;
    QByteArrayView json(qsizetype position) const;
    ChannelList entries() const;

private:
    QByteArrayView view(Span span) const;

    Columns m_columns;
};

using SharedCatalog = std::shared_ptr<const ChannelCatalog>;
