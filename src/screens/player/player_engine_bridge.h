#pragma once

#include "screens/player/diagnostics_state.h"
#include "screens/player/entry_navigation.h"
#include "screens/player/overlay_controls.h"
#include "screens/player/playback_session.h"
#include "screens/player/programme_guide_state.h"
#include "screens/player/progress_keeper.h"
#include "screens/player/track_state.h"

#include <QCoroTask>
#include <QObject>

// Where the player page's panel states meet the engine. The panel states never hold the engine:
// this bridge reads the session's current engine into them (transport, tracks, picture size,
// diagnostics, the position to save) and carries their intents (volume, track choice, resume)
// back to it. Besides the session and the transport it is the only part of the page that
// touches the engine.
class PlayerEngineBridge : public QObject
{
    Q_OBJECT

public:
    // The states fed from the engine; owned by the page.
    struct Parts
    {
        PlaybackSession *session = nullptr;
        OverlayControls *controls = nullptr;
        TrackState *tracks = nullptr;
        DiagnosticsState *diagnostics = nullptr;
        ProgressKeeper *progress = nullptr;
        ProgrammeGuideState *guide = nullptr;
        // The playing entry: its position is saved, and a stream that opens resumes from it.
        const EntryNavigation *entries = nullptr;
    };

    PlayerEngineBridge(const Parts &parts, QObject *parent = nullptr);

    // Takes over a preview's running engine, with the page's subtitle choice.
    void adopt(MpvEngine *running);
    // Saves where the playing entry is.
    void saveProgress();

signals:
    // The session's engine changed and the states were read from the new one.
    void engineChanged();

private:
    MpvEngine *engine() const { return m_parts.session->engine(); }
    void connectIntents();
    void onEngineChanged();
    void onStreamOpened();
    void applySubtitleChoice();
    void readTracks();
    void readSelectedTracks();
    void readTransport();
    void readPictureSize();
    QCoro::Task<void> readDiagnostics(QStringList names);

    Parts m_parts;
};
