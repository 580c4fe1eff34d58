#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// An audio or subtitle track as the engine reports it. A null title or language means the
// stream gives none.
struct MediaTrack
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString language MEMBER language)

public:
    QString id;
    QString title;
    QString language;

    static MediaTrack automatic() { return {QStringLiteral("auto"), {}, {}}; }
    static MediaTrack none() { return {QStringLiteral("no"), {}, {}}; }
    bool operator==(const MediaTrack &) const = default;
};

using MediaTrackList = QList<MediaTrack>;
