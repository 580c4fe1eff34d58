/*
 * Picks one number out of the /proc/PID/status text by the label its line starts with.
 */
#include "process_memory.h"

#include <QByteArray>
#include <QFile>

qint64 ProcessMemory::residentKib(qint64 processId)
{
    return statusField(processId, "VmRSS:");
}

qint64 ProcessMemory::peakResidentKib(qint64 processId)
{
    return statusField(processId, "VmHWM:");
}

qint64 ProcessMemory::statusField(qint64 processId, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line like "VmRSS:   1234 kB" loses its label and padding, and the text before the next
        // space gives 1234.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}
