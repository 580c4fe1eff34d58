#pragma once

#include <QString>
#include <optional>

// One request as the dev service recorded it (its secrets already redacted).
struct LoggedRequest
{
    QString method;
    // Path and query, without the host.
    QString target;
    std::optional<QString> authorization;

    QString path() const { return target.section(QLatin1Char('?'), 0, 0); }
};
