/*
 * Makes the open player page controllable over D-Bus through MPRIS. setPlayer() attaches a page,
 * follow() connects its signals to publishChanges(), and registerOnBus() exports the object and
 * claims a service name. Incoming calls arrive from the adaptors, are checked against the page's
 * state and then passed to its transport or navigation. m_published holds the last property values
 * seen, so that clients are told of differences only. Closing or destroying the page takes the
 * object off the bus.
 */
#include "screens/player/mpris_remote.h"

#include "platform/logging_categories.h"
#include "screens/player/mpris_player_adaptor.h"
#include "screens/player/mpris_root_adaptor.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QWindow>
#include <cmath>

namespace {

// The page counts in seconds as doubles, MPRIS in whole microseconds; conversions in both
// directions use this factor.
constexpr double kMicroseconds = 1'000'000.0;
constexpr auto kTrackPath = "/org/tavrin/TavrinPlayer/entry/";
constexpr auto kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

qint64 microseconds(double seconds)
{
    return qint64(std::llround(seconds * kMicroseconds));
}

} // namespace

// The adaptors attach themselves as children of this object, which owns them, so no pointers are
// kept.
MprisRemote::MprisRemote(QObject *parent) : QObject(parent)
{
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
}

MprisRemote::~MprisRemote()
{
    unregisterFromBus();
}

void MprisRemote::setPlayer(PlayerScreenState *player)
{
    if (m_player == player)
        return;
    // Covers the four senders that follow() connects. A sender added there needs its disconnect
    // here, or a replaced page would go on publishing.
    if (m_player) {
        disconnect(m_player, nullptr, this, nullptr);
        disconnect(m_player->controls(), nullptr, this, nullptr);
        disconnect(m_player->session(), nullptr, this, nullptr);
        disconnect(m_player->inputs(), nullptr, this, nullptr);
    }
    m_player = player;
    if (m_player && !m_player->isClosed()) {
        follow(m_player);
        // Before registration this fills m_published without sending anything. When one page
        // replaces another on the bus, it sends the differences, and registerOnBus() then returns
        // at once.
        publishChanges();
        registerOnBus();
    } else {
        unregisterFromBus();
    }
    emit playerChanged();
}

// The page's parts announce every change a client shows.
void MprisRemote::follow(PlayerScreenState *player)
{
    connect(player, &PlayerScreenState::currentEntryChanged, this, &MprisRemote::publishChanges);
    connect(player->inputs(), &PlayerPageInputs::changed, this, &MprisRemote::publishChanges);
    connect(player->controls(), &OverlayControls::transportChanged, this,
            &MprisRemote::publishChanges);
    connect(player->controls(), &OverlayControls::levelsChanged, this,
            &MprisRemote::publishChanges);
    connect(player->session(), &PlaybackSession::stateChanged, this, &MprisRemote::publishChanges);
    // Both signals may arrive for the same page; the second call finds nothing registered and does
    // nothing.
    connect(player, &PlayerScreenState::closed, this, &MprisRemote::unregisterFromBus);
    connect(player, &QObject::destroyed, this, &MprisRemote::unregisterFromBus);
}

bool MprisRemote::isOpen() const
{
    return m_player && !m_player->isClosed();
}

// A stream that is loading is on its way to playing; only a pause of the user's, or the end of
// a movie, shows as paused.
QString MprisRemote::playbackStatus() const
{
    // The order matters: a failed stream reports "Stopped" even when the user had paused it
    // before.
    if (!isOpen() || m_player->session()->hasFailed())
        return QStringLiteral("Stopped");
    const OverlayControls *controls = m_player->controls();
    if (controls->isPausedByUser() || controls->hasEnded())
        return QStringLiteral("Paused");
    return QStringLiteral("Playing");
}

QDBusObjectPath MprisRemote::trackId() const
{
    if (!m_player)
        return QDBusObjectPath(QLatin1String(kNoTrack));
    // The path ends in the list index, so entry 7 gives ".../entry/7". setPosition() compares this
    // path to recognise a request meant for an earlier entry.
    return QDBusObjectPath(QLatin1String(kTrackPath) + QString::number(m_player->currentIndex()));
}

QString MprisRemote::currentCategory() const
{
    // Needs a player: metadata() returns early without one before it calls this. The index can lie
    // outside the list when the page plays an address of its own.
    const ChannelSelection &entries = m_player->inputs()->channels();
    const int index = m_player->currentIndex();
    if (index < 0 || index >= entries.count())
        return {};
    return entries.textAt(index, ChannelCatalog::Field::Category);
}

QVariantMap MprisRemote::metadata() const
{
    QVariantMap values{{QStringLiteral("mpris:trackid"), QVariant::fromValue(trackId())}};
    if (!m_player)
        return values;
    values.insert(QStringLiteral("xesam:title"), m_player->currentName());
    if (!m_player->currentLogo().isEmpty())
        values.insert(QStringLiteral("mpris:artUrl"), m_player->currentLogo());
    if (const QString category = currentCategory(); !category.isEmpty())
        values.insert(QStringLiteral("xesam:genre"), QStringList{category});
    // The length is given only for seekable media, so other streams carry no mpris:length at all.
    if (canSeek())
        values.insert(QStringLiteral("mpris:length"),
                      microseconds(m_player->controls()->duration()));
    return values;
}

qint64 MprisRemote::positionMicroseconds() const
{
    return m_player ? microseconds(m_player->controls()->position()) : 0;
}

double MprisRemote::volume() const
{
    return m_player ? m_player->controls()->volume() / OverlayControls::kMaxVolume : 0.0;
}

bool MprisRemote::canGoNext() const
{
    return isOpen() && m_player->hasNext();
}

bool MprisRemote::canGoPrevious() const
{
    return isOpen() && m_player->hasPrev();
}

bool MprisRemote::canPlay() const
{
    return isOpen() && !m_player->session()->hasFailed();
}

bool MprisRemote::canSeek() const
{
    return isOpen() && m_player->controls()->isSeekable();
}

void MprisRemote::raise()
{
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible())
            continue;
        // Raising changes the stacking order but does not restore a minimized window, so that
        // comes first.
        if (window->windowStates() & Qt::WindowMinimized)
            window->showNormal();
        window->raise();
        window->requestActivate();
    }
}

void MprisRemote::play()
{
    // The transport only offers a toggle, so the status is checked first; without it, Play on a
    // running stream would pause it. pause() does the same the other way round.
    if (canPlay() && playbackStatus() == QLatin1String("Paused"))
        m_player->transport()->togglePause();
}

void MprisRemote::pause()
{
    if (canPlay() && playbackStatus() == QLatin1String("Playing"))
        m_player->transport()->togglePause();
}

void MprisRemote::playPause()
{
    if (canPlay())
        m_player->transport()->togglePause();
}

void MprisRemote::stop()
{
    // Playback is not touched here; the signal leaves the stopping to whoever is connected.
    if (isOpen())
        emit stopRequested();
}

void MprisRemote::next()
{
    if (canGoNext())
        m_player->goNext();
}

void MprisRemote::previous()
{
    if (canGoPrevious())
        m_player->goPrev();
}

// A seek past the end goes on to the next entry, as media players do.
void MprisRemote::seek(qint64 offsetMicroseconds)
{
    if (!canSeek())
        return;
    const OverlayControls *controls = m_player->controls();
    const double target = controls->position() + double(offsetMicroseconds) / kMicroseconds;
    // At 95 s of 100 s, an offset of 10000000 gives 105 and calls next(), which does nothing on
    // the last entry. At 10 s, an offset of -15000000 gives -5, which is raised to 0.
    if (target > controls->duration()) {
        next();
        return;
    }
    seekTo(std::max(target, 0.0));
}

// Positions for another entry (the page zapped meanwhile) or outside the media are ignored.
void MprisRemote::setPosition(const QDBusObjectPath &track, qint64 positionMicroseconds)
{
    const double target = double(positionMicroseconds) / kMicroseconds;
    // Both ends are allowed: 0 and exactly the duration are valid targets.
    if (!canSeek() || track != trackId() || target < 0 || target > m_player->controls()->duration())
        return;
    seekTo(target);
}

void MprisRemote::seekTo(double seconds)
{
    // Callers have already checked that the media is seekable and the target in range. The signal
    // reports the requested target, not a position read back, and is needed because position is
    // not among the published properties.
    m_player->transport()->seekTo(seconds);
    emit seeked(microseconds(seconds));
}

QVariantMap MprisRemote::playerProperties() const
{
    // Position is left out because it moves constantly; MPRIS clients read it on demand and rely
    // on Seeked for jumps. The rates are constant and need no updates.
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("Volume"), volume()},
        {QStringLiteral("CanGoNext"), canGoNext()},
        {QStringLiteral("CanGoPrevious"), canGoPrevious()},
        {QStringLiteral("CanPlay"), canPlay()},
        {QStringLiteral("CanPause"), canPlay()},
        {QStringLiteral("CanSeek"), canSeek()},
    };
}

// Clients follow the player through PropertiesChanged; only values that changed are sent.
void MprisRemote::publishChanges()
{
    const QVariantMap current = playerProperties();
    QVariantMap changed;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        // A key not published before yields an invalid QVariant, which differs from the real
        // value, so the first pass counts every property as changed.
        if (m_published.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    // Stored even while off the bus, so that the comparison after registering starts from the
    // current state.
    m_published = current;
    if (!m_registered || changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface, the changed values and the names of invalidated
    // properties. The last list is empty because new values are always sent along.
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

void MprisRemote::registerOnBus()
{
    if (m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcPlayer) << "Media keys unavailable: no session bus";
        return;
    }
    // The object is exported before the name is claimed, so a client that sees the name appear
    // finds the object already there. If no name can be had, the export is undone.
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), this))
        return;
    if (!claimName(bus)) {
        bus.unregisterObject(QString::fromLatin1(kObjectPath));
        qCInfo(lcPlayer) << "Media keys unavailable:" << bus.lastError().message();
        return;
    }
    m_registered = true;
    emit registeredChanged();
}

// A second running copy of the application takes the name with its own instance suffix, as
// MPRIS asks of players that run more than once.
bool MprisRemote::claimName(QDBusConnection &bus)
{
    const QString shared = QString::fromLatin1(kServiceName);
    const QString own =
        shared + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    // The shared name is tried first; for process 4321 the fallback ends in ".instance4321". The
    // name obtained is kept, since unregisterFromBus() must release that same one.
    for (const QString &name : {shared, own}) {
        if (bus.registerService(name)) {
            m_serviceName = name;
            return true;
        }
    }
    return false;
}

void MprisRemote::unregisterFromBus()
{
    // Reached from the destructor, from setPlayer() and from the page's closed and destroyed
    // signals, so repeated calls must do nothing.
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(m_serviceName);
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    m_registered = false;
    emit registeredChanged();
}
