/*
 * Gives Qt the two names from which QStandardPaths derives the application's own directories.
 */
#include "app/application_identity.h"

#include <QCoreApplication>

void ApplicationIdentity::apply()
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(kName));
}
