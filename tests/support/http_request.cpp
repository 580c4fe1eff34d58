/*
 * Cuts whole HTTP requests off the front of a buffer that grows as bytes arrive. take() leaves the
 * buffer untouched until head and body are both there, so a caller can append more and try again.
 */
#include "support/http_request.h"

namespace {
constexpr QByteArrayView kHeadEnd = "\r\n\r\n";
} // namespace

// Where a header occurs twice, the first one wins.
const QByteArray *HttpRequest::find(const QByteArray &name) const
{
    for (const auto &[headerName, value] : headers)
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

QByteArray HttpRequest::header(const QByteArray &name) const
{
    const QByteArray *value = find(name);
    return value ? *value : QByteArray();
}

bool HttpRequest::hasHeader(const QByteArray &name) const
{
    return find(name) != nullptr;
}

std::optional<HttpRequest> HttpRequest::take(QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf(kHeadEnd);
    if (headEnd < 0)
        return std::nullopt;
    // Splitting at the line feed leaves a carriage return on the lines, which the trimming below
    // removes.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    HttpRequest request;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.append(
                {lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
    }
    const qsizetype bodyStart = headEnd + kHeadEnd.size();
    // A missing Content-Length converts to 0, so such a request ends at its blank line.
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (buffer.size() < bodyStart + length)
        return std::nullopt;
    request.body = buffer.mid(bodyStart, length);
    buffer.remove(0, bodyStart + length);
    return request;
}
