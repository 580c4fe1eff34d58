#include "platform/background_task_scheduler.h"

#include <QCoroProcess>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QStringList unitStateChange(const char *verb, const QString &timerUnit)
{
    QStringList arguments{QStringLiteral("--user"), QString::fromLatin1(verb)};
    if (BackgroundTaskScheduler::userManagerCanRun())
        arguments << QStringLiteral("--now");
    return arguments << timerUnit;
}

} // namespace

QCoro::Task<QString> BackgroundTaskScheduler::registerPeriodicTask(QString timerUnit)
{
    return systemctl(unitStateChange("enable", timerUnit));
}

QCoro::Task<QString> BackgroundTaskScheduler::cancel(QString timerUnit)
{
    return systemctl(unitStateChange("disable", timerUnit));
}

// The test systemd itself uses (sd_booted): without it no user manager ever runs here, and
// systemctl can only edit the unit state files.
bool BackgroundTaskScheduler::userManagerCanRun()
{
    return QFileInfo(QStringLiteral("/run/systemd/system")).isDir();
}

QCoro::Task<QString> BackgroundTaskScheduler::systemctl(QStringList arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty())
        co_return QStringLiteral("systemctl not found");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Starting takes as long as one fork and exec; only the run itself is awaited.
    if (!process.waitForStarted())
        co_return QStringLiteral("systemctl: ") + process.errorString();
    if (!co_await qCoro(process).waitForFinished(kCallTimeLimitMs)) {
        process.kill();
        process.waitForFinished();
        co_return QStringLiteral("systemctl did not finish");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return QString::fromLocal8Bit(process.readAll()).trimmed();
    co_return QString();
}
