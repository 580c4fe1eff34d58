/*
 * Stores the drawer's open flag and signals only real changes.
 */
#include "screens/player/channel_drawer.h"

void ChannelDrawer::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    emit openChanged();
}
