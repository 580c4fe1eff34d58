#pragma once

#include <QJsonValue>
#include <QString>
#include <httplib.h>

// The address clients reach the service at, used for links that point back at it.
class BaseAddress
{
public:
    // Marks stored links that are relative to the service's own address.
    static inline const QString placeholder = QStringLiteral("{base}");

    // "http://" plus the Host the client used when it is well formed, otherwise the fallback.
    static QString of(const httplib::Request &request, const QString &fallback);
    // Replaces the placeholder at the start of every string inside the value.
    static QJsonValue resolve(const QJsonValue &value, const QString &base);
};
