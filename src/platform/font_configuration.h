#pragma once

// How fontconfig finds this program's fonts. Font packages may install a font three times:
// TrueType, WOFF and WOFF2 (the Material icon font does), and Qt takes the last copy it is
// given, the WOFF2 one, whose Brotli decompression then costs the first screen ~10 ms. The
// web copies are left out, so the installed TrueType or OpenType file is read.
class FontConfiguration
{
public:
    // Makes fontconfig's configuration current without the web font copies. Must run before
    // Qt reads its fonts; false, with fontconfig untouched, when fontconfig cannot be set up.
    static bool leaveOutWebFontCopies();
};
