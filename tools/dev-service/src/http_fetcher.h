#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

// Fetches a document over http or https for playlist imports.
class HttpFetcher
{
public:
    struct Result
    {
        bool m_ok = false;
        // The whole document; empty when it was handed to a receiver piece by piece.
        QByteArray m_body;
        // Why the fetch failed, fit to show to the user.
        QString m_error;
    };
    // Takes the next piece of the document; returning false stops the download.
    using Receiver = std::function<bool(QByteArrayView)>;

    static Result get(const QUrl &url);
    // Hands the document to `receive` as it arrives, once the server answered 200.
    static Result get(const QUrl &url, const Receiver &receive);
};
