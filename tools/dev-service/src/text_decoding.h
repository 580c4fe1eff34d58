#pragma once

#include <QByteArray>
#include <QString>

// Checks on text that arrives as bytes.
class TextDecoding
{
public:
    // True when `bytes` is UTF-8 without a single invalid sequence.
    static bool isValidUtf8(const QByteArray &bytes);
};
