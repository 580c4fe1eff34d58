#pragma once

#include <QByteArray>
#include <QString>

// Reads playlist bytes as text the way media players do: a byte order mark decides (UTF-8,
// UTF-16 LE or BE); without one, valid UTF-8 is UTF-8 and anything else is Latin-1, so no
// character is ever replaced by U+FFFD.
class TextDecoding
{
public:
    static QString decode(const QByteArray &bytes);
    // True when `bytes` is UTF-8 without a single invalid sequence.
    static bool isValidUtf8(const QByteArray &bytes);
};
