#pragma once

#include <QtGlobal>

// Memory of a running process as /proc/PID/status tells it, in KiB; 0 when it cannot be read.
class ProcessMemory
{
public:
    static qint64 residentKib(qint64 processId);
    // The highest resident memory since the process started.
    static qint64 peakResidentKib(qint64 processId);

private:
    static qint64 statusField(qint64 processId, const QByteArray &field);
};
