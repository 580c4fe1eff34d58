#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <utility>

// One HTTP request as a test server on loopback received it.
struct HttpRequest
{
    QByteArray method;
    QByteArray target; // path and query, as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QByteArray path() const { return target.split('?').first(); }

    // Takes one whole request (its head and the body its Content-Length announces) from the
    // front of `buffer`; nothing while it has not all arrived.
    static std::optional<HttpRequest> take(QByteArray &buffer);

private:
    const QByteArray *find(const QByteArray &name) const;
};
