#pragma once

#include <QString>
#include <exception>

// A failure inside a service operation. It never leaves the service: each operation catches
// it and turns it into its empty result.
class ServiceError : public std::exception
{
public:
    explicit ServiceError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
