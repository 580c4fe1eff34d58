#include "screens/settings/host_lookup.h"

#include <QCoroSignal>

QCoro::Task<QHostInfo> HostLookup::resolve(QString host)
{
    // Released later: the answer is delivered from inside the lookup's own signal.
    auto *lookup = new HostLookup;
    // The resolver always answers through the event loop, so the answer cannot arrive before
    // the wait below has begun.
    QHostInfo::lookupHost(host, lookup,
                          [lookup](const QHostInfo &info) { emit lookup->finished(info); });
    const QHostInfo info = co_await qCoro(lookup, &HostLookup::finished);
    lookup->deleteLater();
    co_return info;
}
