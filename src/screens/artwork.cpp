/*
 * Registers the artwork image provider on the QML engine and turns picture addresses into sources
 * that it serves.
 */
#include "screens/artwork.h"

#include "screens/artwork_image_provider.h"

#include <QQmlEngine>

Artwork::Artwork(QQmlEngine *engine) : QObject(engine)
{
    const QString id = QString::fromLatin1(ArtworkImageProvider::kProviderId);
    // Adding a second provider under the same id would replace the first, so an existing one
    // stays.
    if (!engine->imageProvider(id))
        engine->addImageProvider(id, new ArtworkImageProvider);
}

Artwork *Artwork::create(QQmlEngine *engine, QJSEngine *)
{
    return new Artwork(engine);
}

QString Artwork::source(const QString &address, int cornerRadius) const
{
    return ArtworkImageProvider::sourceFor(address, cornerRadius);
}
