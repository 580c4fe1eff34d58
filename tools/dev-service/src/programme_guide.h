#pragma once

#include "programme_record.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <vector>

// Lays programmes out in time, starting with the one on air now.
class ProgrammeGuide
{
public:
    static constexpr int shownProgrammes = 6;

    // Repeats the stored programmes daily from local midnight.
    static QJsonArray fromRecords(const std::vector<ProgrammeRecord> &records,
                                  const QDateTime &now);
    // Hour-long blocks named after the channel, for channels without a guide of their own.
    static QJsonArray estimated(const QString &channelName, const QDateTime &now);

private:
    static QJsonObject programme(const QString &title, const QString &description,
                                 const QDateTime &start, int minutes);
};
