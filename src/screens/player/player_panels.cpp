/*
 * Opens and closes the drawer and the guide and keeps the overlay controls in step with them.
 * Either panel's openChanged leads to one recalculation from both.
 */
#include "screens/player/player_panels.h"

PlayerPanels::PlayerPanels(const Parts &parts, QObject *parent) : QObject(parent), m_parts(parts)
{
    connect(m_parts.drawer, &ChannelDrawerState::openChanged, this,
            &PlayerPanels::holdControlsWhileOpen);
    connect(m_parts.guide, &ProgrammeGuideState::openChanged, this,
            &PlayerPanels::holdControlsWhileOpen);
}

bool PlayerPanels::requestBack()
{
    // One call closes at most one panel, the drawer before the guide.
    if (m_parts.drawer->isOpen()) {
        m_parts.drawer->close();
        return false;
    }
    if (m_parts.guide->isOpen()) {
        m_parts.guide->setOpen(false);
        return false;
    }
    return true;
}

void PlayerPanels::toggleDrawer()
{
    emit activity();
    if (m_parts.drawer->isOpen()) {
        m_parts.drawer->close();
        return;
    }
    // Top-bar focus and the guide are given up before the drawer opens at the playing entry.
    m_parts.headerFocus->leave();
    m_parts.guide->setOpen(false);
    m_parts.drawer->openAt(m_parts.entries->currentUrl());
}

void PlayerPanels::toggleGuide()
{
    // The hide timer is armed before the panel holds the controls open, so the bar still goes.
    emit activity();
    if (m_parts.guide->isOpen())
        m_parts.guide->closePanel();
    else
        m_parts.guide->openPanel();
}

void PlayerPanels::holdControlsWhileOpen()
{
    // Both panels are asked again each time, so closing one does not release the controls while
    // the other is still open.
    m_parts.controls->setHeldOpen(m_parts.drawer->isOpen() || m_parts.guide->isOpen());
}
