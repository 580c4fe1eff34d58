/*
 * Answers the identity queries from the application's own constants and hands a Raise call to the
 * remote that this adaptor is attached to.
 */
#include "screens/player/mpris_root_adaptor.h"

#include "app/application_identity.h"
#include "screens/player/mpris_remote.h"

MprisRootAdaptor::MprisRootAdaptor(MprisRemote *remote)
    : QDBusAbstractAdaptor(remote), m_remote(remote)
{}

QString MprisRootAdaptor::identity() const
{
    return QString::fromLatin1(ApplicationIdentity::kDisplayName);
}

QString MprisRootAdaptor::desktopEntry() const
{
    return QString::fromLatin1(ApplicationIdentity::kDesktopEntry);
}

void MprisRootAdaptor::Raise()
{
    m_remote->raise();
}
