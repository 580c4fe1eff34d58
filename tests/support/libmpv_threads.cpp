/*
 * Collects thread names from the comm files under /proc/self/task and keeps those libmpv gave its
 * threads.
 */
#include "support/libmpv_threads.h"

#include <QDir>
#include <QFile>

QStringList libmpvThreads()
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // A thread may end after the listing; its file then fails to open and it is left out.
        if (comm.open(QIODevice::ReadOnly)) {
            const QString name = QString::fromUtf8(comm.readAll()).trimmed();
            if (name.startsWith(QLatin1String("mpv/")))
                names << name;
        }
    }
    return names;
}
