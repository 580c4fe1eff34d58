#pragma once

#include "player/mpv_engine.h"
#include "player/video_surface.h"
#include "screens/player/channel_drawer_state.h"
#include "screens/player/diagnostics_state.h"
#include "screens/player/entry_navigation.h"
#include "screens/player/header_focus.h"
#include "screens/player/overlay_controls.h"
#include "screens/player/playback_session.h"
#include "screens/player/player_engine_bridge.h"
#include "screens/player/player_key_dispatcher.h"
#include "screens/player/programme_guide_state.h"
#include "screens/player/progress_keeper.h"
#include "screens/player/track_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The full-screen player page: one entry of a sibling list plays on one engine at a time. It
// holds the page's inputs and the playing entry, and coordinates its parts: the playback
// session (engine, failure detection, recovery), the overlay controls, the progress kept in
// the watch-progress store, the track pickers and the panels. The parts take plain data in and
// send intents out; only this page and the session touch the engine. The view only lays it out.
class PlayerScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Inputs, fixed for the life of the page.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY inputsChanged)
    Q_PROPERTY(QVariant playlistId READ playlistId WRITE setPlaylistId NOTIFY inputsChanged)
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY inputsChanged)
    Q_PROPERTY(QVariant channels READ channelsValue WRITE setChannels NOTIFY inputsChanged)
    Q_PROPERTY(int initialIndex READ initialIndex WRITE setInitialIndex NOTIFY inputsChanged)
    Q_PROPERTY(QVariant logo READ logo WRITE setLogo NOTIFY inputsChanged)
    Q_PROPERTY(
        MpvEngine *existingPlayer READ existingPlayer WRITE setExistingPlayer NOTIFY inputsChanged)
    Q_PROPERTY(VideoSurface *existingController READ existingController WRITE setExistingController
                   NOTIFY inputsChanged)
    // False while the window is minimised or hidden, or the application is suspended.
    Q_PROPERTY(
        bool inForeground READ isInForeground WRITE setInForeground NOTIFY inForegroundChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY inputsChanged)
    Q_PROPERTY(bool hasChannels READ hasChannels NOTIFY inputsChanged)

    Q_PROPERTY(PlaybackSession *session READ session CONSTANT)
    Q_PROPERTY(OverlayControls *controls READ controls CONSTANT)
    Q_PROPERTY(TrackState *tracks READ tracks CONSTANT)
    Q_PROPERTY(ChannelDrawerState *drawer READ drawer CONSTANT)
    Q_PROPERTY(HeaderFocus *headerFocus READ headerFocus CONSTANT)
    Q_PROPERTY(ProgrammeGuideState *guide READ guide CONSTANT)
    Q_PROPERTY(DiagnosticsState *diagnostics READ diagnostics CONSTANT)
    Q_PROPERTY(MpvEngine *engine READ engine NOTIFY engineChanged)

    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentEntryChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentEntryChanged)
    Q_PROPERTY(QString currentUrl READ currentUrl NOTIFY currentEntryChanged)
    Q_PROPERTY(QString currentLogo READ currentLogo NOTIFY currentEntryChanged)
    Q_PROPERTY(bool hasPrev READ hasPrev NOTIFY currentEntryChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY currentEntryChanged)

public:
    explicit PlayerScreenState(QObject *parent = nullptr);
    ~PlayerScreenState() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QVariant playlistId() const { return m_playlistId; }
    void setPlaylistId(const QVariant &id);
    QString contentType() const { return m_contentType; }
    void setContentType(const QString &type);
    QVariant channelsValue() const { return QVariant::fromValue(m_entries.channels()); }
    void setChannels(const QVariant &channels);
    int initialIndex() const { return m_entries.initialIndex(); }
    void setInitialIndex(int index);
    QVariant logo() const { return m_logo ? QVariant(*m_logo) : QVariant(); }
    void setLogo(const QVariant &logo);
    bool isInForeground() const { return m_inForeground; }
    // Going to the background pauses playback; coming back leaves it paused for the user.
    void setInForeground(bool inForeground);
    MpvEngine *existingPlayer() const { return m_existingPlayer; }
    void setExistingPlayer(MpvEngine *engine);
    VideoSurface *existingController() const { return m_existingController; }
    void setExistingController(VideoSurface *surface);
    bool isLive() const { return m_contentType == QLatin1String("live"); }
    bool hasChannels() const { return !m_entries.channels().isEmpty(); }

    PlaybackSession *session() const { return m_session; }
    OverlayControls *controls() const { return m_controls; }
    TrackState *tracks() const { return m_tracks; }
    ChannelDrawerState *drawer() const { return m_drawer; }
    HeaderFocus *headerFocus() const { return m_headerFocus; }
    ProgrammeGuideState *guide() const { return m_guide; }
    DiagnosticsState *diagnostics() const { return m_diagnostics; }
    MpvEngine *engine() const { return m_session->engine(); }

    int currentIndex() const { return m_entries.currentIndex(); }
    QString currentName() const { return m_entries.currentName(); }
    QString currentUrl() const { return m_entries.currentUrl(); }
    QString currentLogo() const { return m_entries.currentLogo().value_or(QString()); }
    bool hasPrev() const { return m_entries.hasPrev(); }
    bool hasNext() const { return m_entries.hasNext(); }

    bool isClosed() const { return m_closed; }
    // Whether a timer of the page or of one of its parts is still armed.
    bool hasActiveTimer() const;

    // The page was shown: reads the settings and opens the first entry.
    Q_INVOKABLE void start();
    // The page was removed: saves, stops every timer and releases the engine (not awaited).
    Q_INVOKABLE void close();
    // Back arrow and back navigation: closes the drawer or the guide first; true when the page
    // may be left.
    Q_INVOKABLE bool requestBack();
    // A key of the page, or of a focused element inside it; true when it was used.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // A tap on a top-bar tool button, or a confirm key while the walk has focused it.
    Q_INVOKABLE void activateHeaderButton(int button);
    Q_INVOKABLE void leaveHeaderFocus() { m_headerFocus->leave(); }

    Q_INVOKABLE void handleUserActivity();
    Q_INVOKABLE void seekBackward();
    Q_INVOKABLE void seekForward();
    Q_INVOKABLE void seekTo(double seconds);
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void goPrev() { switchTo(currentIndex() - 1); }
    Q_INVOKABLE void goNext() { switchTo(currentIndex() + 1); }
    Q_INVOKABLE void switchTo(int index, bool keepDrawerOpen = false);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggleDrawer();
    Q_INVOKABLE void closeDrawer();
    Q_INVOKABLE void toggleEpgPanel();
    Q_INVOKABLE QString formatDuration(double seconds) const;

    void saveProgressNow();

signals:
    void inputsChanged();
    void inForegroundChanged();
    void engineChanged();
    void currentEntryChanged();
    // The page was removed: nothing may drive it any more.
    void closed();
    // F11 and the full-screen button: the view owns the window.
    void fullScreenToggleRequested();

private:
    void openFirstEntry();
    void recordLiveView();
    void holdControlsWhilePanelsOpen();
    void connectKeys();
    QCoro::Task<void> prepareForExit();

    PlaybackSession *m_session;
    OverlayControls *m_controls;
    TrackState *m_tracks;
    ChannelDrawerState *m_drawer;
    HeaderFocus *m_headerFocus;
    ProgrammeGuideState *m_guide;
    DiagnosticsState *m_diagnostics;
    ProgressKeeper *m_progress;
    PlayerKeyDispatcher *m_keys;
    PlayerEngineBridge *m_engineBridge;

    // Inputs.
    QString m_name;
    QString m_url;
    QVariant m_playlistId;
    QString m_contentType;
    std::optional<QString> m_logo;
    QPointer<MpvEngine> m_existingPlayer;
    QPointer<VideoSurface> m_existingController;

    // The sibling list and the playing entry.
    EntryNavigation m_entries;

    bool m_started = false;
    bool m_closed = false;
    bool m_inForeground = true;
    int m_exitRegistration = 0;
};
