#pragma once

#include <QString>

// Version and build number of this build, compiled in.
class AppInfo
{
public:
    static QString version();
    static QString buildNumber();
};
