#include "m3u_parser.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString header = QStringLiteral("#EXTM3U");
const QString extinf = QStringLiteral("#EXTINF:");
const QString extgrp = QStringLiteral("#EXTGRP:");
constexpr char16_t byteOrderMark = 0xFEFF;
} // namespace

QString M3uParser::contentTypeOf(const QString &url)
{
    if (url.contains(QLatin1String("/movie/"), Qt::CaseInsensitive))
        return QStringLiteral("movie");
    if (url.contains(QLatin1String("/series/"), Qt::CaseInsensitive))
        return QStringLiteral("series");
    return QStringLiteral("live");
}

qsizetype M3uParser::titleSeparator(const QString &line)
{
    // The title follows the first comma that is not inside a quoted attribute value.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char(',') && !quoted)
            return i;
    }
    return -1;
}

QJsonObject M3uParser::entryFrom(const QString &line, const QString &group, const QString &url,
                                 int position)
{
    static const QRegularExpression attributePattern(
        QStringLiteral(R"re(([A-Za-z0-9_-]+)="([^"]*)")re"));
    const qsizetype separator = titleSeparator(line);
    const QString attributesText = separator < 0 ? line : line.left(separator);
    QString title = separator < 0 ? QString() : line.mid(separator + 1).trimmed();

    QString tvgId;
    QString tvgName;
    QString logo;
    QString category = group;
    for (const QRegularExpressionMatch &match : attributePattern.globalMatch(attributesText)) {
        const QString name = match.captured(1).toLower();
        const QString value = match.captured(2).trimmed();
        if (name == QLatin1String("tvg-id"))
            tvgId = value;
        else if (name == QLatin1String("tvg-name"))
            tvgName = value;
        else if (name == QLatin1String("tvg-logo"))
            logo = value;
        else if (name == QLatin1String("group-title") && !value.isEmpty())
            category = value;
    }
    if (title.isEmpty())
        title = tvgName.isEmpty() ? url : tvgName;
    if (category.isEmpty())
        category = QStringLiteral("Uncategorized");

    const QString contentType = contentTypeOf(url);
    QJsonObject entry{
        {QStringLiteral("name"), title},
        {QStringLiteral("url"), url},
        {QStringLiteral("logo"), logo},
        {QStringLiteral("category"), category},
        {QStringLiteral("contentType"), contentType},
        {QStringLiteral("tvgId"), tvgId},
        {QStringLiteral("tvgName"), tvgName},
    };
    if (contentType != QLatin1String("live"))
        entry.insert(QStringLiteral("id"), position);
    return entry;
}

M3uParser::Result M3uParser::parse(const QByteArray &document)
{
    QString text = QString::fromUtf8(document);
    if (text.startsWith(QChar(byteOrderMark)))
        text.remove(0, 1);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));

    Result result;
    bool headerSeen = false;
    QString pendingInfo;
    QString pendingGroup;
    bool infoPending = false;
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        if (!headerSeen) {
            if (!line.startsWith(header)) {
                result.m_error =
                    QStringLiteral("Not an M3U playlist: it does not start with #EXTM3U");
                return result;
            }
            headerSeen = true;
            continue;
        }
        if (line.startsWith(extinf, Qt::CaseInsensitive)) {
            pendingInfo = line.mid(extinf.size());
            pendingGroup.clear();
            infoPending = true;
        } else if (line.startsWith(extgrp, Qt::CaseInsensitive)) {
            pendingGroup = line.mid(extgrp.size()).trimmed();
        } else if (!line.startsWith(QLatin1Char('#'))) {
            if (!infoPending)
                pendingInfo = QStringLiteral("-1,");
            const int position = static_cast<int>(result.m_entries.size()) + 1;
            result.m_entries.append(entryFrom(pendingInfo, pendingGroup, line, position));
            infoPending = false;
            pendingGroup.clear();
        }
    }
    if (!headerSeen) {
        result.m_error = QStringLiteral("The M3U playlist is empty");
        return result;
    }
    if (result.m_entries.isEmpty()) {
        result.m_error = QStringLiteral("The M3U playlist has no entries");
        return result;
    }
    result.m_ok = true;
    return result;
}
