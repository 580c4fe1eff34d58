#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Fetches a document over http or https for playlist imports.
class HttpFetcher
{
public:
    struct Result
    {
        bool m_ok = false;
        QByteArray m_body;
        // Why the fetch failed, fit to show to the user.
        QString m_error;
    };

    static Result get(const QUrl &url);
};
