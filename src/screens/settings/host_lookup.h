#pragma once

#include <QCoroTask>
#include <QHostInfo>
#include <QObject>

// One name resolution through the platform's resolver, awaited without blocking the UI thread.
class HostLookup : public QObject
{
    Q_OBJECT
public:
    static QCoro::Task<QHostInfo> resolve(QString host);

signals:
    void finished(const QHostInfo &info);

private:
    HostLookup() = default;
};
