/*
 * Builds programme listings as JSON, either from stored records or as an hourly estimate. Nothing
 * is remembered between calls: both listings are worked out from the given time, begin with the
 * programme running then and hold shownProgrammes entries.
 */
#include "programme_guide.h"

#include <QJsonObject>

namespace {
constexpr int minutesPerHour = 60;
constexpr int secondsPerMinute = 60;
const QString timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

QJsonObject ProgrammeGuide::programme(const QString &title, const QString &description,
                                      const QDateTime &start, int minutes)
{
    const QDateTime end = start.addSecs(qint64{minutes} * secondsPerMinute);
    return {
        {QStringLiteral("title"), title},
        {QStringLiteral("description"), description},
        {QStringLiteral("start"), start.toString(timeFormat)},
        {QStringLiteral("end"), end.toString(timeFormat)},
        {QStringLiteral("start_timestamp"), start.toSecsSinceEpoch()},
        {QStringLiteral("stop_timestamp"), end.toSecsSinceEpoch()},
    };
}

// The records repeat in a cycle that starts anew at the beginning of each day. With records of 60
// and 120 minutes at 10:30, three whole cycles of 180 minutes lead to 09:00; the first record ends
// at 10:00, so the list begins with the second, from 10:00 to 12:00.
QJsonArray ProgrammeGuide::fromRecords(const std::vector<ProgrammeRecord> &records,
                                       const QDateTime &now)
{
    qint64 cycleMinutes = 0;
    for (const ProgrammeRecord &record : records)
        cycleMinutes += record.m_minutes;
    // Also covers an empty list, which would otherwise mean dividing by zero and indexing nothing.
    if (cycleMinutes <= 0)
        return {};
    QDateTime start = now.date().startOfDay();
    std::size_t index = 0;
    const qint64 cycleSeconds = cycleMinutes * secondsPerMinute;
    // The integer division drops the part cycle, leaving the loop less than one cycle to walk.
    start = start.addSecs(start.secsTo(now) / cycleSeconds * cycleSeconds);
    // A programme ending exactly now counts as over.
    while (start.addSecs(qint64{records[index].m_minutes} * secondsPerMinute) <= now) {
        start = start.addSecs(qint64{records[index].m_minutes} * secondsPerMinute);
        index = (index + 1) % records.size();
    }
    QJsonArray result;
    for (int shown = 0; shown < shownProgrammes; ++shown) {
        const ProgrammeRecord &record = records[index];
        result.append(programme(record.m_title, record.m_description, start, record.m_minutes));
        start = start.addSecs(qint64{record.m_minutes} * secondsPerMinute);
        index = (index + 1) % records.size();
    }
    return result;
}

QJsonArray ProgrammeGuide::estimated(const QString &channelName, const QDateTime &now)
{
    // At 10:30 a channel "News" gets "News" from 10:00, then "News (11:00)" and so on, each an
    // hour long.
    QDateTime start(now.date(), QTime(now.time().hour(), 0));
    QJsonArray result;
    for (int shown = 0; shown < shownProgrammes; ++shown) {
        const QString title = shown == 0 ? channelName
                                         : QStringLiteral("%1 (%2:00)")
                                               .arg(channelName)
                                               .arg(start.time().hour(), 2, 10, QLatin1Char('0'));
        result.append(
            programme(title, QStringLiteral("Estimated schedule"), start, minutesPerHour));
        start = start.addSecs(qint64{minutesPerHour} * secondsPerMinute);
    }
    return result;
}
