#pragma once

#include "screens/player/channel_drawer_state.h"
#include "screens/player/entry_navigation.h"
#include "screens/player/header_focus.h"
#include "screens/player/overlay_controls.h"
#include "screens/player/programme_guide_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The channel drawer and the programme guide over the page: one open at a time, the overlay
// controls held open while either is, and back closes them before it leaves the page.
class PlayerPanels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its panels.")

public:
    // Owned by the page.
    struct Parts
    {
        ChannelDrawerState *drawer = nullptr;
        ProgrammeGuideState *guide = nullptr;
        HeaderFocus *headerFocus = nullptr;
        OverlayControls *controls = nullptr;
        // The drawer opens at the playing entry.
        const EntryNavigation *entries = nullptr;
    };

    PlayerPanels(const Parts &parts, QObject *parent = nullptr);

    // Back arrow and back navigation: closes the drawer or the guide first; true when the page
    // may be left.
    Q_INVOKABLE bool requestBack();
    Q_INVOKABLE void toggleDrawer();
    Q_INVOKABLE void toggleGuide();

signals:
    // A toggle counts as activity: the controls show again.
    void activity();

private:
    void holdControlsWhileOpen();

    Parts m_parts;
};
