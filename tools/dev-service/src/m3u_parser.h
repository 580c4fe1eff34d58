#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Turns the text of an extended M3U playlist into channel entries.
class M3uParser
{
public:
    struct Result
    {
        bool m_ok = false;
        QJsonArray m_entries;
        QString m_error;
    };

    static Result parse(const QByteArray &document);
    // "movie" or "series" when the address has that path segment, otherwise "live".
    static QString contentTypeOf(const QString &url);

private:
    static QJsonObject entryFrom(const QString &extinf, const QString &group, const QString &url,
                                 int position);
    static qsizetype titleSeparator(const QString &extinf);
};
