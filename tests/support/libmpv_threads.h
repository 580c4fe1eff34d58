#pragma once

#include <QStringList>

// The names of this process's threads that libmpv started ("mpv/..."): none once every
// instance has been destroyed.
QStringList libmpvThreads();
