#pragma once

#include <QString>
#include <httplib.h>
#include <mutex>
#include <string>

// Appends one JSON line per received request, with secrets redacted, for tests and debugging.
class RequestLog
{
public:
    explicit RequestLog(const QString &path);

    void record(const httplib::Request &request);
    std::string contents();

private:
    static QString redactedTarget(const httplib::Request &request);

    QString m_path;
    std::mutex m_mutex;
};
