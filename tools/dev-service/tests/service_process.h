#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The real service program, started on a free loopback port for one test.
class ServiceProcess
{
public:
    ~ServiceProcess();

    // Waits until the service reports its port; returns false when it did not start.
    bool start(const QString &dataDir, const QStringList &extraArguments = {});
    void stop();
    // Ends the program at once, as a crash or a power cut would.
    void kill();
    int port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    QString standardError();

private:
    QProcess m_process;
    int m_port = 0;
};
