#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The programme guide of one live channel: its programmes and where the schedule came from
// ("m3u_mock" marks an estimated one). Empty programmes and "" when the guide is unavailable.
struct LiveEpg
{
    QList<QJsonObject> programs;
    QString source;
};
