#pragma once

#include <QQuickAsyncImageProvider>

class QNetworkAccessManager;

// Logos and posters from the network, through a disk cache under the cache location: a picture
// seen once is shown again without a request. A failing address gives an error, so the view
// shows its placeholder instead.
class ArtworkImageProvider : public QQuickAsyncImageProvider
{
public:
    static constexpr auto kProviderId = "artwork";
    static constexpr qint64 kCacheBytes = 200LL * 1024 * 1024;

    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

    // The image source for an artwork address; empty for anything but http and https, so
    // remote playlists never make the view read local files. A corner radius above 0 comes
    // back as a picture with transparent rounded corners.
    static QString sourceFor(const QString &address, int cornerRadius = 0);

    // The network access of the calling thread (the image reader's), with the shared disk cache.
    static QNetworkAccessManager *networkForThisThread();
};
