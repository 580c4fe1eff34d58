/*
 * Reads the request record afresh on each call and turns its lines into LoggedRequest values in
 * file order; contains searches that list. A file that cannot be opened gives an empty list, so
 * polling can begin before the service has written anything.
 */
#include "service_request_log.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

ServiceRequestLog::ServiceRequestLog(QString dataDirectory)
    : m_path(QDir(dataDirectory).filePath(QStringLiteral("requests.jsonl")))
{}

QList<LoggedRequest> ServiceRequestLog::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<LoggedRequest> requests;
    // The service appends while we read: only complete lines count.
    for (const QByteArray &line : file.readAll().split('\n')) {
        // A half-written last line does not parse and yields an empty object, as does the empty
        // piece after the final newline.
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.isEmpty())
            continue;
        LoggedRequest request{entry.value(QLatin1String("method")).toString(),
                              entry.value(QLatin1String("path")).toString(), std::nullopt};
        const QJsonObject headers = entry.value(QLatin1String("headers")).toObject();
        for (auto header = headers.begin(); header != headers.end(); ++header) {
            if (header.key().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0)
                request.authorization = header.value().toString();
        }
        requests.append(request);
    }
    return requests;
}

bool ServiceRequestLog::contains(const QString &method, const QString &pathPattern) const
{
    // Anchoring makes the pattern cover the whole path: /api/a does not match /api/a/b. The query
    // is cut off first.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(pathPattern));
    const QList<LoggedRequest> requests = read();
    return std::any_of(requests.begin(), requests.end(), [&](const LoggedRequest &request) {
        return request.method == method && pattern.match(request.path()).hasMatch();
    });
}
