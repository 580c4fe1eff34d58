#pragma once

#include <QString>

// The playback engine's library (libmpv). Checked once per process at start-up, so a broken
// installation stops with a clear line instead of failing at the first stream. The check finds
// the library without loading it where it can (it loads with the first stream).
class MediaEngineLibrary
{
public:
    // Returns an empty text when the library is usable, otherwise the reason.
    static QString initialise();
};
