/*
 * Runs the service as a child process and learns its port from a file. start() asks for port 0 and
 * polls the port file until it holds a positive number, while stop() asks the program to end
 * before forcing it.
 */
#include "service_process.h"

#include <QFile>
#include <QThread>

namespace {
constexpr int pollIntervalMs = 100;
constexpr int maxPolls = 1200;
constexpr int stopTimeoutMs = 10'000;
} // namespace

ServiceProcess::~ServiceProcess()
{
    stop();
}

bool ServiceProcess::start(const QString &dataDir, const QStringList &extraArguments)
{
    const QString portFile = dataDir + QStringLiteral(".port");
    // A file left by an earlier run on the same directory would otherwise be taken for the new
    // port.
    QFile::remove(portFile);
    m_process.start(QStringLiteral(DEV_SERVICE_PROGRAM),
                    QStringList{QStringLiteral("--data-dir"), dataDir, QStringLiteral("--port"),
                                QStringLiteral("0"), QStringLiteral("--port-file"), portFile} +
                        extraArguments);
    if (!m_process.waitForStarted())
        return false;
    // 1200 polls of 100 ms allow about two minutes.
    for (int poll = 0; poll < maxPolls; ++poll) {
        QFile file(portFile);
        if (file.open(QIODevice::ReadOnly)) {
            m_port = file.readAll().trimmed().toInt();
            // A file that is still empty reads as 0, so polling goes on.
            if (m_port > 0)
                return true;
        }
        if (m_process.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(pollIntervalMs);
    }
    return false;
}

void ServiceProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A program that ignores the request for ten seconds is killed, so stop() does not leave it
    // running.
    if (!m_process.waitForFinished(stopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void ServiceProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished();
}

QString ServiceProcess::standardError()
{
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}
