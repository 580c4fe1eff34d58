#pragma once

#include <QString>

// libmpv, loaded when the first engine is made rather than with the program: it brings some
// two hundred shared libraries of its own, which would otherwise all load before the first
// window. The application calls libmpv's functions as usual; those calls go through entry
// points that load the library on first use.
class MpvLibrary
{
public:
    // The library's file name, of the client API generation the program was built for.
    static QString fileName();
    // Whether the library is where the dynamic loader looks, without loading it where that can
    // be told from its file; otherwise it is loaded to find out.
    static bool isInstalled();
    // Loads it once per process; an empty text when usable, otherwise the reason.
    static QString load();
    // A function of the loaded library, or null when it could not be loaded.
    static void *symbol(const char *name);
};
