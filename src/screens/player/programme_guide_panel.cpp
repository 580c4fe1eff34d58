/*
 * Stores whether the panel is open and signals only real changes.
 */
#include "screens/player/programme_guide_panel.h"

void ProgrammeGuidePanel::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    emit openChanged();
}
