#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The views' access to logos and posters: `Artwork.source(address)` gives the image source
// that goes through the disk cache. Creating it registers the image provider on the engine.
class Artwork : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Not default-constructible: QML obtains the instance through create().
    explicit Artwork(QQmlEngine *engine);
    static Artwork *create(QQmlEngine *engine, QJSEngine *);

    // `cornerRadius` (in pixels of the picture) rounds the picture's corners.
    Q_INVOKABLE QString source(const QString &address, int cornerRadius = 0) const;
};
