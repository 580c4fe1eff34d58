/*
 * Holds one process-wide answer that starts as "auto", gives way to the first conclusive result an
 * instance reports, and then stays put until it is reset.
 */
#include "player/hardware_decoding_probe.h"

#include <QStringList>

namespace HardwareDecodingProbe {

namespace {

const QString kAutomatic = QStringLiteral("auto");
const QString kNone = QStringLiteral("no");

// All engines live on the GUI thread, so a plain value will do.
QString &learnt()
{
    static QString value = kAutomatic;
    return value;
}

bool triedInHardware(const QString &codec, const QString &hardwareCodecs)
{
    return !codec.isEmpty() && (hardwareCodecs == QLatin1String("all") ||
                                hardwareCodecs.split(QLatin1Char(',')).contains(codec));
}

} // namespace

QString automaticValue()
{
    return learnt();
}

void learn(const QString &current, const QString &codec, const QString &hardwareCodecs)
{
    if (learnt() != kAutomatic || current.isEmpty())
        return;
    // With "h264,hevc" as the list, "no" for h264 is learnt, while "no" for mpeg2video leaves
    // "auto" for the next instance to try.
    if (current != kNone)
        learnt() = current;
    else if (triedInHardware(codec, hardwareCodecs))
        learnt() = kNone;
}

void forget()
{
    learnt() = kAutomatic;
}

} // namespace HardwareDecodingProbe
