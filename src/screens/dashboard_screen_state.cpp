/*
 * Holds the dashboard's state: playlists, the active one, its channels and favourites, tile sizes
 * and the announcement banner. A full load fetches the configuration, settles on an active
 * playlist and passes it to loadPlaylistDetails, which ends in showChannels. Selecting a playlist
 * enters that path at the details, and coming back from playlist management fetches the
 * configuration again. The loads are coroutines that can outlive the object, so each holds a
 * QPointer to it and tests that after waiting. Setters change the fields first and then emit, so
 * listeners read the new values.
 */
#include "screens/dashboard_screen_state.h"

#include "core/localization/locale_controller.h"
#include "screens/browser/tab_index_cache.h"
#include "screens/dashboard_preload.h"
#include "services/announcement_impressions.h"
#include "services/api_service.h"
#include "services/content_prefs_service.h"
#include "services/favorites_service.h"
#include "services/service_error.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLocale>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace {

const QString kAllKinds = QStringLiteral("all");

struct TileStyle
{
    const char *kind;
    const char *icon;
    const char *color;
};

// tiles() pairs these rows with its array of counts by index, so the order live, movie, series
// must be the same in both.
constexpr TileStyle kTileStyles[] = {
    {"live", "live_tv", "#FF4757"},
    {"movie", "movie", "#2FA4FF"},
    {"series", "layers", "#FFB319"},
};

// Items that are not objects are skipped, as in DashboardPreload::firstPlaylistId; both must agree
// on the first playlist for the preloaded channels to be used.
PlaylistList playlistsOf(const QJsonObject &config)
{
    PlaylistList playlists;
    for (const QJsonValue &item : config.value(QLatin1String("playlists")).toArray()) {
        if (item.isObject())
            playlists << item.toObject();
    }
    return playlists;
}

qint64 idOf(const PlaylistRecord &playlist)
{
    return playlist.value(QLatin1String("id")).toInteger(-1);
}

QString nameOf(const PlaylistRecord &playlist)
{
    return playlist.value(QLatin1String("name")).toString();
}

QString tileTitle(const QString &kind)
{
    if (kind == QLatin1String("live"))
        return DashboardScreenState::tr("Live TV");
    if (kind == QLatin1String("movie"))
        return DashboardScreenState::tr("Movies");
    return DashboardScreenState::tr("Series");
}

QString tileUnit(const QString &kind)
{
    if (kind == QLatin1String("live"))
        return DashboardScreenState::tr("Channels", "tile count");
    if (kind == QLatin1String("movie"))
        return DashboardScreenState::tr("Movies", "tile count");
    return DashboardScreenState::tr("Series", "tile count");
}

} // namespace

// The preload is taken in the initialiser list because runFullLoad already sends its first request
// through it. It is null when none was waiting, and the requests then go to the service.
DashboardScreenState::DashboardScreenState(QObject *parent)
    : QObject(parent), m_preload(DashboardPreload::take(this))
{
    LocaleController::onTextsRetranslated(this, [this] { retranslate(); });
    runFullLoad();
    loadContentFilter();
    checkAnnouncement();
}

QVariantList DashboardScreenState::playlists() const
{
    QVariantList result;
    for (const PlaylistRecord &playlist : m_playlists)
        result << QVariantMap{{QStringLiteral("id"), idOf(playlist)},
                              {QStringLiteral("name"), nameOf(playlist)}};
    return result;
}

// The filter "all" gives all three kinds, "movie" just that one, and a value that matches no kind
// gives an empty list, which tileWidth allows for.
QStringList DashboardScreenState::tileKinds() const
{
    QStringList kinds;
    for (const TileStyle &style : kTileStyles) {
        const QString kind = QString::fromLatin1(style.kind);
        if (m_contentFilter == kAllKinds || m_contentFilter == kind)
            kinds << kind;
    }
    return kinds;
}

QVariantList DashboardScreenState::tiles() const
{
    const QStringList kinds = tileKinds();
    const int counts[] = {m_liveCount, m_movieCount, m_seriesCount};
    QVariantList result;
    for (std::size_t i = 0; i < std::size(kTileStyles); ++i) {
        const TileStyle &style = kTileStyles[i];
        if (!kinds.contains(QLatin1String(style.kind)))
            continue;
        const QString kind = QString::fromLatin1(style.kind);
        result << QVariantMap{
            {QStringLiteral("kind"), kind},
            {QStringLiteral("icon"), QString::fromLatin1(style.icon)},
            {QStringLiteral("color"), QString::fromLatin1(style.color)},
            {QStringLiteral("count"), counts[i]},
            {QStringLiteral("title"), tileTitle(kind)},
            {QStringLiteral("countLine"), QString::number(counts[i]) + u' ' + tileUnit(kind)}};
    }
    return result;
}

QString DashboardScreenState::playlistBarLabel() const
{
    if (m_playlists.isEmpty())
        return tr("No playlists found. Add one from Manage Playlists.");
    return m_activePlaylistName.value_or(tr("Active Playlist"));
}

int DashboardScreenState::activePlaylistRow() const
{
    if (!m_activePlaylistId)
        return -1;
    for (qsizetype row = 0; row < m_playlists.size(); ++row)
        if (idOf(m_playlists.at(row)) == *m_activePlaylistId)
            return int(row);
    return -1;
}

// A missing or unknown type falls back to "announcement", so the view has three values to handle.
QString DashboardScreenState::bannerKind() const
{
    QString type = m_announcement.value(QLatin1String("type")).toString();
    if (type == QLatin1String("update") || type == QLatin1String("alert"))
        return type;
    return QStringLiteral("announcement");
}

QString DashboardScreenState::bannerTitle() const
{
    return m_announcement.value(QLatin1String("title")).toString();
}

QString DashboardScreenState::bannerContent() const
{
    return m_announcement.value(QLatin1String("content")).toString();
}

void DashboardScreenState::setViewSize(const QSizeF &size)
{
    if (m_viewSize == size)
        return;
    m_viewSize = size;
    emit layoutChanged();
}

void DashboardScreenState::setTileAreaWidth(qreal width)
{
    if (qFuzzyCompare(m_tileAreaWidth, width))
        return;
    m_tileAreaWidth = width;
    emit layoutChanged();
}

// A shorter side of half kReferenceSide gives 0.5, unless the limits cut it off. Using the shorter
// side makes the scale the same in portrait and landscape.
qreal DashboardScreenState::scaleFor(const QSizeF &viewSize)
{
    const qreal shorter = std::min(viewSize.width(), viewSize.height());
    return std::clamp(shorter / kReferenceSide, kMinScale, kMaxScale);
}

qreal DashboardScreenState::scale() const
{
    return scaleFor(m_viewSize);
}

// Shares the width left after the gaps: with 3 tiles, a width of 1000 and a gap of, say, 20, each
// gets (1000 - 40) / 3 = 320, up to kMaxTileWidth. When the gaps alone exceed the width, the share
// is negative and becomes 0.
qreal DashboardScreenState::tileWidth() const
{
    const qsizetype count = tileKinds().size();
    if (count == 0)
        return 0;
    const qreal share = (m_tileAreaWidth - kTileGap * qreal(count - 1)) / qreal(count);
    return std::clamp(share, 0.0, kMaxTileWidth);
}

// The aspect is width over height, so a larger scale lowers it and makes the tiles taller within
// the limits. A width of 320 at an aspect of 1.6 gives a height of 200.
qreal DashboardScreenState::tileHeight() const
{
    const qreal aspect = std::clamp(kTileAspect / scale(), kMinTileAspect, kMaxTileAspect);
    return tileWidth() / aspect;
}

void DashboardScreenState::refresh()
{
    runFullLoad();
}

// An id that is already active or not in the list changes nothing. Otherwise the name switches at
// once, while the old counts stay until the new channels arrive.
void DashboardScreenState::selectPlaylist(qint64 playlistId)
{
    if (m_activePlaylistId == playlistId)
        return;
    const auto chosen =
        std::find_if(m_playlists.cbegin(), m_playlists.cend(),
                     [&](const PlaylistRecord &playlist) { return idOf(playlist) == playlistId; });
    if (chosen == m_playlists.cend())
        return;
    setActivePlaylist(playlistId, nameOf(*chosen));
    loadPlaylistDetails(playlistId, false);
}

QVariant DashboardScreenState::activePlaylistIdArgument() const
{
    return m_activePlaylistId ? QVariant(*m_activePlaylistId) : QVariant();
}

QString DashboardScreenState::activePlaylistNameArgument() const
{
    return m_activePlaylistName.value_or(tr("Active Playlist"));
}

void DashboardScreenState::openTile(const QString &kind)
{
    if (!m_activePlaylistId) {
        emit playlistRequired();
        return;
    }
    emit screenRequested(QStringLiteral("PlaylistScreen"),
                         {{QStringLiteral("playlistId"), activePlaylistIdArgument()},
                          {QStringLiteral("playlistName"), activePlaylistNameArgument()},
                          {QStringLiteral("contentType"), kind},
                          {QStringLiteral("channels"), QVariant::fromValue(m_channels)}});
}

// Unlike openTile, this works without an active playlist; the page then receives an invalid
// QVariant as the id.
void DashboardScreenState::openFavorites()
{
    emit screenRequested(QStringLiteral("FavoritesScreen"),
                         {{QStringLiteral("favorites"), QVariant::fromValue(m_favorites)},
                          {QStringLiteral("playlistId"), activePlaylistIdArgument()},
                          {QStringLiteral("playlistName"), activePlaylistNameArgument()},
                          {QStringLiteral("channels"), QVariant::fromValue(m_channels)}});
}

void DashboardScreenState::openManagement()
{
    // Remembered so that pageShown fetches the playlists again only after a visit to the
    // management page.
    m_managementOpen = true;
    emit screenRequested(QStringLiteral("PlaylistsManagementScreen"), {});
}

void DashboardScreenState::openSettings()
{
    emit screenRequested(QStringLiteral("SettingsScreen"), {});
}

void DashboardScreenState::managementClosed()
{
    refreshPlaylists();
}

void DashboardScreenState::pageShown()
{
    if (std::exchange(m_managementOpen, false))
        managementClosed();
    // A star set in the browser or the player a moment ago must show on the favourites page.
    reloadFavorites();
}

void DashboardScreenState::reloadFavorites()
{
    if (m_activePlaylistId)
        m_favorites = FavoritesService::getFavorites(*m_activePlaylistId);
}

// The texts are translated each time they are read, so announcing a change is enough to make the
// view fetch them in the new language.
void DashboardScreenState::retranslate()
{
    emit activePlaylistChanged();
    emit playlistShortcutChanged();
    emit tilesChanged();
}

void DashboardScreenState::closeBanner()
{
    try {
        AnnouncementImpressions::dismiss(AnnouncementImpressions::idOf(m_announcement));
    } catch (const ServiceError &) {
        // The banner still closes; without a store it would return on the next start anyway.
    }
    m_bannerVisible = false;
    emit bannerChanged();
}

void DashboardScreenState::exitApplication()
{
    // Queued, so the current call returns to the event loop before the application begins to quit.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

void DashboardScreenState::loadContentFilter()
{
    const QString filter = ContentPrefsService::getContentFilter();
    if (filter == m_contentFilter)
        return;
    m_contentFilter = filter;
    // The filter decides how many tiles there are, and their width depends on that number, so the
    // layout changes along with the tiles.
    emit contentFilterChanged();
    emit tilesChanged();
    emit layoutChanged();
}

void DashboardScreenState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void DashboardScreenState::setDeviceId(const QString &deviceId)
{
    if (m_deviceId == deviceId)
        return;
    m_deviceId = deviceId;
    emit deviceIdChanged();
}

// Leaves the active playlist alone even if the new list lacks it; callers check that with
// containsPlaylist afterwards.
void DashboardScreenState::setPlaylists(PlaylistList playlists)
{
    m_playlists = std::move(playlists);
    emit playlistsChanged();
    emit playlistShortcutChanged();
}

void DashboardScreenState::setActivePlaylist(std::optional<qint64> id, std::optional<QString> name)
{
    m_activePlaylistId = id;
    m_activePlaylistName = std::move(name);
    emit activePlaylistChanged();
    emit playlistShortcutChanged();
}

// The list must not be empty, as constFirst() has no element to return then; both callers test
// this first.
void DashboardScreenState::activateFirstPlaylist()
{
    const PlaylistRecord &first = m_playlists.constFirst();
    setActivePlaylist(idOf(first), nameOf(first));
}

bool DashboardScreenState::containsPlaylist(qint64 playlistId) const
{
    return std::any_of(
        m_playlists.cbegin(), m_playlists.cend(),
        [&](const PlaylistRecord &playlist) { return idOf(playlist) == playlistId; });
}

void DashboardScreenState::showChannels(const SharedCatalog &catalog, ChannelList favorites)
{
    m_channels = ChannelSelection(catalog);
    // The browser's indexes get built while the user looks at the tiles.
    TabIndexCache::prepare(catalog);
    m_favorites = std::move(favorites);
    m_liveCount = catalog->counts().live;
    m_movieCount = catalog->counts().movie;
    m_seriesCount = catalog->counts().series;
    emit countsChanged();
    emit tilesChanged();
}

QString DashboardScreenState::interfaceLanguage()
{
    if (const LocaleController *controller = LocaleController::global())
        return controller->language();
    return LocaleController::resolveLanguage({}, QLocale::system().uiLanguages());
}

// May be used for any load, not just the first: once the preload has handed its reply over, it
// calls the service itself.
QCoro::Task<std::optional<QJsonObject>> DashboardScreenState::fetchConfig()
{
    return m_preload ? m_preload->config() : ApiService::fetchConfig();
}

QCoro::Task<SharedCatalog> DashboardScreenState::fetchChannels(qint64 playlistId)
{
    return m_preload ? m_preload->channels(playlistId) : ApiService::fetchChannels(playlistId);
}

QCoro::Task<void> DashboardScreenState::runFullLoad()
{
    QPointer<DashboardScreenState> self(this);
    setLoading(true);
    loadContentFilter();
    // Read before the request, but published only once the reply is in and the object is known to
    // be alive.
    const QString deviceId = ApiService::getActiveDeviceId().value_or(QString());
    const std::optional<QJsonObject> config = co_await fetchConfig();
    if (!self)
        co_return;
    setDeviceId(deviceId);
    // After a failed request the playlists and channels already on screen stay as they are.
    if (!config) {
        setLoading(false);
        co_return;
    }
    m_device = config->value(QLatin1String("device")).toObject();
    setPlaylists(playlistsOf(*config));
    // A refresh keeps the active playlist while it is still listed; otherwise the first one takes
    // its place.
    if ((!m_activePlaylistId || !containsPlaylist(*m_activePlaylistId)) && !m_playlists.isEmpty())
        activateFirstPlaylist();
    if (!m_activePlaylistId) {
        setLoading(false);
        co_return;
    }
    // The loading flag stays up across this call, which lowers it when the channels are shown. No
    // member is used afterwards, so `self` needs no second test.
    co_await loadPlaylistDetails(*m_activePlaylistId, false);
}

QCoro::Task<void> DashboardScreenState::loadPlaylistDetails(qint64 playlistId, bool silent)
{
    QPointer<DashboardScreenState> self(this);
    // Numbers the loads so that only the newest may show its result. If playlist A starts as 1 and
    // B as 2, a late reply for A finds 1 != 2 and is dropped, even when it arrives after B's. It
    // also leaves the loading flag to the newer load.
    const quint64 generation = ++m_detailsGeneration;
    if (!silent)
        setLoading(true);
    const SharedCatalog catalog = co_await fetchChannels(playlistId);
    if (!self || generation != m_detailsGeneration)
        co_return;
    showChannels(catalog, FavoritesService::getFavorites(playlistId));
    // Lowered after a silent load too, since that load may have replaced one that had raised the
    // flag.
    setLoading(false);
}

QCoro::Task<void> DashboardScreenState::refreshPlaylists()
{
    QPointer<DashboardScreenState> self(this);
    const std::optional<QJsonObject> config = co_await fetchConfig();
    if (!self || !config)
        co_return;
    setPlaylists(playlistsOf(*config));
    if (m_activePlaylistId && containsPlaylist(*m_activePlaylistId))
        co_return;
    if (!m_playlists.isEmpty()) {
        activateFirstPlaylist();
        // Silent, so the tiles stay in view without a loading state while the replacement
        // playlist's channels are fetched.
        co_await loadPlaylistDetails(*m_activePlaylistId, true);
        co_return;
    }
    // No playlist is left. Raising the number makes any load still under way drop its reply, which
    // would otherwise fill the emptied dashboard again.
    ++m_detailsGeneration;
    setActivePlaylist(std::nullopt, std::nullopt);
    showChannels(ChannelCatalog::empty(), {});
}

QCoro::Task<void> DashboardScreenState::checkAnnouncement()
{
    QPointer<DashboardScreenState> self(this);
    const std::optional<AnnouncementRecord> record =
        co_await ApiService::fetchActiveAnnouncement(interfaceLanguage());
    if (!self || !record)
        co_return;
    // Stays false when takeImpression throws, so a failure there ends the same way as a refusal:
    // no banner.
    bool shown = false;
    try {
        shown = AnnouncementImpressions::takeImpression(*record);
    } catch (const ServiceError &) {
        // A malformed announcement is simply not shown.
    }
    if (!shown)
        co_return;
    m_announcement = *record;
    m_bannerVisible = true;
    emit bannerChanged();
}
