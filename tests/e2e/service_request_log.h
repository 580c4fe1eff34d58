#pragma once

#include "logged_request.h"

#include <QList>
#include <QString>

// The dev service's request record: one JSON object a line in "requests.jsonl" of its data
// directory.
class ServiceRequestLog
{
public:
    explicit ServiceRequestLog(QString dataDirectory);

    QList<LoggedRequest> read() const;
    // Whether a request with this method was made to a path matching `pathPattern`.
    bool contains(const QString &method, const QString &pathPattern) const;

private:
    QString m_path;
};
