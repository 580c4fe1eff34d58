/*
 * Keeps the guide of one live channel and turns the service's reply into cards and a current
 * title. startChannel empties the guide and marks a fetch as due; the next engineCreated starts
 * the delay timer, whose timeout runs fetchEpg, while openPanel can ask sooner. The fetch is a
 * coroutine, so the channel may change or the object may go while it waits; a generation count and
 * a guarded pointer decide whether the reply is still wanted.
 */
#include "screens/player/programme_guide_state.h"

#include "screens/entry_text.h"
#include "services/api_service.h"

#include <QDate>
#include <QPointer>
#include <QRegularExpression>
#include <QTime>

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr qsizetype kShortTextLength = 6;
constexpr qsizetype kClockLength = 5;

// Hours and minutes of the day, written HH:MM.
QString clockText(int minutesOfDay)
{
    // The remainder keeps the sign in C++, so a day is added and the remainder taken again: -90
    // becomes 1350, shown as 22:30, and 1500 becomes 60, shown as 01:00.
    const int minutes = ((minutesOfDay % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The minutes a zone designator lies ahead of UTC; "Z" and none are 0.
int zoneOffsetMinutes(const QRegularExpressionMatch &match)
{
    const QString sign = match.captured(QStringLiteral("sign"));
    if (sign.isEmpty())
        return 0;
    // A missing minute group converts to 0: "+05:30" gives 330 and "-03" gives -180.
    const int offset = match.captured(QStringLiteral("zoneHour")).toInt() * 60 +
                       match.captured(QStringLiteral("zoneMinute")).toInt();
    return sign == QLatin1String("-") ? -offset : offset;
}

} // namespace

ProgrammeGuideState::ProgrammeGuideState(std::unique_ptr<PlaybackTimer> timer, QObject *parent)
    : QObject(parent), m_fetchTimer(timer ? std::move(timer) : std::make_unique<PlaybackTimer>())
{
    // The returned task is dropped here; a QCoro coroutine runs on without it.
    connect(m_fetchTimer.get(), &PlaybackTimer::timeout, this, [this] { fetchEpg(); });
}

ProgrammeGuideState::~ProgrammeGuideState()
{
    stop();
}

QString ProgrammeGuideState::extractStreamId(const QString &url)
{
    static const QRegularExpression xtreamLive(QStringLiteral(R"(/live/[^/]+/[^/]+/(\d+))"));
    const QRegularExpressionMatch match = xtreamLive.match(url);
    if (match.hasMatch())
        return match.captured(1);
    // The name is cut at its first dot, so "a/b/news.hd.ts" gives "news". An address ending in a
    // slash gives an empty identifier.
    const QString lastSegment = url.section(QLatin1Char('/'), -1);
    return lastSegment.section(QLatin1Char('.'), 0, 0);
}

QString ProgrammeGuideState::formatEpgTime(const QString &text)
{
    // ISO 8601: the date with or without dashes, then a blank or "T" and the time of day with
    // optional seconds and fraction, then an optional "Z" or offset.
    static const QRegularExpression isoDateTime(QStringLiteral(
        R"(^(?<year>\d{4})-?(?<month>\d\d)-?(?<day>\d\d))"
        R"((?:[ T](?<hour>\d\d)(?::?(?<minute>\d\d)(?::?(?<second>\d\d)(?:[.,]\d+)?)?)?)"
        R"(( ?[zZ]| ?(?<sign>[-+])(?<zoneHour>\d\d)(?::?(?<zoneMinute>\d\d))?)?)?$)"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = isoDateTime.match(trimmed);
    const auto number = [&](const QString &name) { return match.captured(name).toInt(); };
    // The pattern checks digits, not ranges, so month 13 is refused here. Groups that did not
    // match convert to 0, which makes a date alone count as 00:00.
    const bool valid =
        match.hasMatch() &&
        QDate::isValid(number(QStringLiteral("year")), number(QStringLiteral("month")),
                       number(QStringLiteral("day"))) &&
        QTime::isValid(number(QStringLiteral("hour")), number(QStringLiteral("minute")),
                       number(QStringLiteral("second")));
    // Text shorter than six characters is returned whole, and "20:15:00" becomes "20:15".
    if (!valid)
        return text.size() < kShortTextLength ? text : text.left(kClockLength);
    const int minutesOfDay = number(QStringLiteral("hour")) * 60 + number(QStringLiteral("minute"));
    // The offset is subtracted to reach UTC: 00:30 at +02:00 is 30 - 120 = -90 minutes, which
    // clockText wraps to 22:30. The change of day is not shown.
    return clockText(minutesOfDay - zoneOffsetMinutes(match));
}

void ProgrammeGuideState::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    emit openChanged();
}

bool ProgrammeGuideState::isEstimated() const
{
    // The source of an earlier reply stays stored during a new fetch, so it does not count until
    // loading ends.
    return !m_loading && m_source == QLatin1String(kEstimatedSource);
}

QVariantList ProgrammeGuideState::cards() const
{
    QVariantList cards;
    for (qsizetype i = 0; i < m_programs.size(); ++i) {
        const QString start = fieldText(m_programs.at(i), QLatin1String("start"));
        // The first programme counts as the one on air, as in nowPlayingTitle. No times are
        // compared, so this rests on the order of the reply.
        cards << QVariantMap{
            {QStringLiteral("title"), fieldText(m_programs.at(i), QLatin1String("title"))},
            {QStringLiteral("time"), start.isEmpty() ? QString() : formatEpgTime(start)},
            {QStringLiteral("nowPlaying"), i == 0}};
    }
    return cards;
}

QString ProgrammeGuideState::nowPlayingTitle() const
{
    return m_programs.isEmpty() ? QString()
                                : fieldText(m_programs.constFirst(), QLatin1String("title"));
}

void ProgrammeGuideState::startChannel(const QString &url, qint64 playlistId)
{
    ++m_channelGeneration;
    m_fetchTimer->stop();
    m_url = url;
    m_playlistId = playlistId;
    m_programs.clear();
    m_source.clear();
    // A fetch dropped for its old generation leaves this flag alone, so it is reset here;
    // otherwise openPanel would take the dropped request for a running one.
    m_loading = false;
    m_fetchDue = true;
    emit guideChanged();
}

void ProgrammeGuideState::engineCreated()
{
    if (m_stopped || !m_fetchDue)
        return;
    m_fetchDue = false;
    m_fetchTimer->start(kFirstFetchDelay);
}

void ProgrammeGuideState::openPanel()
{
    setOpen(true);
    // A request already on its way answers for this channel too.
    if (m_programs.isEmpty() && !m_loading)
        fetchEpg();
}

void ProgrammeGuideState::stop()
{
    m_stopped = true;
    m_fetchTimer->stop();
}

QCoro::Task<void> ProgrammeGuideState::fetchEpg()
{
    // Tested first after the wait: once the object is gone, reading m_stopped or the generation
    // would touch freed memory.
    QPointer<ProgrammeGuideState> self(this);
    if (m_stopped)
        co_return;
    const int generation = m_channelGeneration;
    // When the panel asks before the delay is over, the pending automatic fetch is cancelled, so
    // the channel is not asked for twice.
    m_fetchDue = false;
    m_fetchTimer->stop();
    m_loading = true;
    emit guideChanged();
    const LiveEpg guide = co_await ApiService::fetchLiveEpg(m_playlistId, extractStreamId(m_url));
    // Another channel plays by now: its own request tells its guide.
    if (!self || m_stopped || generation != m_channelGeneration)
        co_return;
    m_programs = guide.programs;
    m_source = guide.source;
    // An empty reply ends the loading as well, so opening the panel later asks again.
    m_loading = false;
    emit guideChanged();
}
