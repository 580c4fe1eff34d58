#pragma once

#include <QImage>
#include <QString>

// QR codes drawn with libqrencode: error correction level L, the smallest version that holds
// the text, black modules on white.
class QrCode
{
public:
    // One pixel per module, no quiet zone; a null image when the text cannot be encoded.
    static QImage modules(const QString &text);
    // The code scaled by a whole number of pixels per module, centred on white in a square of
    // `side` pixels, so no module is blurred.
    static QImage render(const QString &text, int side);
};
