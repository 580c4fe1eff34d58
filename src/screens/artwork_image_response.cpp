/*
 * Downloads one picture, decodes it at the size asked for, rounds its corners if wanted and hands
 * it to the scene as a texture. The constructor starts the request; finish() runs when the reply
 * ends, leaves either an image or an error text, and only then emits finished(). Aborting through
 * cancel() also ends in finish(), so a cancelled request still reports back.
 */
#include "screens/artwork_image_response.h"

#include "screens/artwork_image_provider.h"

#include <QAbstractNetworkCache>
#include <QDateTime>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QQuickTextureFactory>

namespace {

// Logos and posters hardly ever change; servers rarely say how long they may be kept.
constexpr qint64 kKeepDays = 7;
constexpr int kTransferTimeoutMs = 15'000;

// Rounded once here, on the reader's thread: a mask in the scene would cost every frame of a
// long scrolling list.
QImage withRoundedCorners(const QImage &image, int radius)
{
    // The picture becomes the brush of a rounded rectangle, so its antialiased edge fades into the
    // transparent fill.
    QImage rounded(image.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(image));
    painter.drawRoundedRect(QRectF(rounded.rect()), radius, radius);
    return rounded;
}

} // namespace

ArtworkImageResponse::ArtworkImageResponse(const QUrl &address, const QSize &requestedSize,
                                           int cornerRadius)
    : m_requestedSize(requestedSize), m_cornerRadius(cornerRadius)
{
    QNetworkRequest request(address);
    // A stored picture is used without asking the server until it expires, hence the expiry set in
    // keepInCache().
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(kTransferTimeoutMs);
    m_reply = ArtworkImageProvider::networkForThisThread()->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &ArtworkImageResponse::finish);
}

ArtworkImageResponse::~ArtworkImageResponse()
{
    if (m_reply) {
        // abort() emits finished(); without the disconnect that would call finish() on an object
        // being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QQuickTextureFactory *ArtworkImageResponse::textureFactory() const
{
    return QQuickTextureFactory::textureFactoryForImage(m_image);
}

void ArtworkImageResponse::cancel()
{
    if (m_reply)
        m_reply->abort();
}

void ArtworkImageResponse::finish()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_reply->error() != QNetworkReply::NoError || status != 200) {
        m_error = m_reply->errorString();
    } else {
        QImageReader reader(m_reply);
        const QSize size = reader.size();
        // Bounding by the picture's own size prevents enlarging: a 1000x1500 poster asked for at
        // 200x200 is read at 133x200, while a 100x150 one stays as it is.
        if (m_requestedSize.isValid() && size.isValid())
            reader.setScaledSize(size.scaled(m_requestedSize.boundedTo(size), Qt::KeepAspectRatio));
        m_image = reader.read();
        if (m_image.isNull()) {
            m_error = reader.errorString();
        } else {
            if (m_cornerRadius > 0)
                m_image = withRoundedCorners(m_image, m_cornerRadius);
            // A picture that came from the cache keeps its expiry, so the period counts from the
            // download and not from the last showing.
            if (!m_reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool())
                keepInCache();
        }
    }
    m_reply->deleteLater();
    // Cleared before finished() is emitted, so a later cancel() or the destructor finds no reply
    // to abort.
    m_reply.clear();
    emit finished();
}

void ArtworkImageResponse::keepInCache()
{
    QAbstractNetworkCache *cache = m_reply->manager()->cache();
    QNetworkCacheMetaData metaData = cache->metaData(m_reply->url());
    // Invalid metadata means that the cache holds nothing for this address, so there is no expiry
    // to set.
    if (!metaData.isValid())
        return;
    metaData.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(kKeepDays));
    cache->updateMetaData(metaData);
}
