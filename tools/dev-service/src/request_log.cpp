/*
 * Writes each received request as one compact JSON line to a file and reads the whole file back on
 * demand. record() builds the line from the method, target and headers, passing header values and
 * query items through the redaction helpers before anything is written. Both record() and
 * contents() open the file anew for each call and hold the same mutex, so a reader does not see a
 * half-written line.
 */
#include "request_log.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

const QString redacted = QStringLiteral("<redacted>");

bool sameName(const std::string &name, QLatin1String expected)
{
    return QString::fromStdString(name).compare(expected, Qt::CaseInsensitive) == 0;
}

// The header stays in the log with its value masked, so a test can still see that credentials were
// sent.
QString redactedHeaderValue(const std::string &name, const std::string &value)
{
    if (sameName(name, QLatin1String("Authorization")))
        return QStringLiteral("Bearer ") + redacted;
    if (sameName(name, QLatin1String("Cookie")))
        return redacted;
    return QString::fromStdString(value);
}

} // namespace

RequestLog::RequestLog(const QString &path) : m_path(path) {}

QString RequestLog::redactedTarget(const httplib::Request &request)
{
    // One-time sign-in tokens travel in the query and must not reach the log.
    QString target = QString::fromStdString(request.path);
    if (request.params.empty())
        return target;
    QUrlQuery query;
    for (const auto &[key, value] : request.params) {
        const QString name = QString::fromStdString(key);
        query.addQueryItem(name, name == QLatin1String("token") ? redacted
                                                                : QString::fromStdString(value));
    }
    return target + QLatin1Char('?') + query.toString(QUrl::PrettyDecoded);
}

void RequestLog::record(const httplib::Request &request)
{
    QJsonObject headers;
    for (const auto &[name, value] : request.headers) {
        // httplib adds these connection details to the headers itself; they are not something the
        // client sent.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
            name == "LOCAL_PORT")
            continue;
        // Inserting replaces an equal name, so a header sent twice shows only one of its values.
        headers.insert(QString::fromStdString(name), redactedHeaderValue(name, value));
    }
    const QJsonObject line{
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("method"), QString::fromStdString(request.method)},
        {QStringLiteral("path"), redactedTarget(request)},
        {QStringLiteral("headers"), headers},
    };
    // The line is finished before the lock is taken, so the mutex covers just the file access.
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    std::lock_guard lock(m_mutex);
    QFile file(m_path);
    // Append creates a missing file. If opening fails, the line is dropped and the request goes
    // on.
    if (file.open(QIODevice::Append))
        file.write(text);
}

std::string RequestLog::contents()
{
    std::lock_guard lock(m_mutex);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}
