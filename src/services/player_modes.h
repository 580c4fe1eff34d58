#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// How the player buffers; stored by name.
enum class StreamMode
{
    balanced,
    lowLatency,
    stability
};
// How the player decodes; stored by name.
enum class DecodingMode
{
    auto_,
    hardware,
    software
};

// The subtitle style as one record.
struct SubtitleSettings
{
    bool enabled = true;
    double size = 18.0;
    QRgb textColor = 0xFFFFFFFF;
    QRgb backgroundColor = 0x99000000;

    bool operator==(const SubtitleSettings &) const = default;
};

// Names in declaration order, as stored.
inline const QStringList &streamModeNames()
{
    static const QStringList names{QStringLiteral("balanced"), QStringLiteral("lowLatency"),
                                   QStringLiteral("stability")};
    return names;
}

inline const QStringList &decodingModeNames()
{
    static const QStringList names{QStringLiteral("auto"), QStringLiteral("hardware"),
                                   QStringLiteral("software")};
    return names;
}
