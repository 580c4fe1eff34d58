/*
 * Encodes a remote picture's address and corner radius into an image source, and decodes the same
 * form when the scene asks for the picture. sourceFor() writes what requestImageResponse() reads
 * back, so the two must change together. Each thread that fetches gets its own network access,
 * over one common cache directory.
 */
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
    // "<radius>/<address>" or "<address>": the percent-encoded address holds no slash.
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    // Without a slash indexOf() gives -1: the radius is 0, and mid(0) below takes the whole id as
    // the address.
    const int cornerRadius = slash < 0 ? 0 : id.left(slash).toInt();
    const QString address = id.mid(slash + 1);
    return new ArtworkImageResponse(QUrl(QUrl::fromPercentEncoding(address.toUtf8())),
                                    requestedSize, cornerRadius);
}

QString ArtworkImageProvider::sourceFor(const QString &address, int cornerRadius)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(address));
    // arg() fills the places in one pass, so a "%2F" inside the encoded address is not taken for
    // place 2.
    if (cornerRadius > 0)
        return QStringLiteral("image://%1/%2/%3")
            .arg(QLatin1String(kProviderId), QString::number(cornerRadius), encoded);
    return QStringLiteral("image://%1/%2").arg(QLatin1String(kProviderId), encoded);
}

QNetworkAccessManager *ArtworkImageProvider::networkForThisThread()
{
    // A QNetworkAccessManager may be used only on the thread it belongs to. QThreadStorage deletes
    // it when that thread ends, and the cache goes with it as its child.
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
