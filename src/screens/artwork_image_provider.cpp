#include "screens/artwork_image_provider.h"

#include "screens/artwork_image_response.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <QThreadStorage>
#include <QUrl>

QQuickImageResponse *ArtworkImageProvider::requestImageResponse(const QString &id,
                                                                const QSize &requestedSize)
{
    return new ArtworkImageResponse(QUrl(QUrl::fromPercentEncoding(id.toUtf8())), requestedSize);
}

QString ArtworkImageProvider::sourceFor(const QString &address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return QStringLiteral("image://%1/%2")
        .arg(QLatin1String(kProviderId), QString::fromLatin1(QUrl::toPercentEncoding(address)));
}

QNetworkAccessManager *ArtworkImageProvider::networkForThisThread()
{
    static QThreadStorage<QNetworkAccessManager *> perThread;
    if (!perThread.hasLocalData()) {
        auto *network = new QNetworkAccessManager;
        auto *cache = new QNetworkDiskCache(network);
        cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/artwork"));
        cache->setMaximumCacheSize(kCacheBytes);
        network->setCache(cache);
        perThread.setLocalData(network);
    }
    return perThread.localData();
}
