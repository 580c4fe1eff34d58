/*
 * Derives a GUID-shaped text from the operating system's machine id, so the same id gives the same
 * text on every run; a machine without an id gets none.
 */
#include "platform/device_info.h"

#include <QCryptographicHash>
#include <QSysInfo>

namespace {
// Hashed ahead of the machine id; changing it would give every machine a new GUID.
constexpr auto kHashKey = "tavrin-player/device-guid/v1";
}

QString DeviceInfo::guidFromMachineId(const QByteArray &machineId)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(kHashKey);
    hash.addData(machineId);
    // The first 16 of the 32 digest bytes make 32 hex digits, cut below into groups of 8, 4, 4, 4
    // and 12.
    const QByteArray hex = hash.result().left(16).toHex().toUpper();
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(QLatin1String(hex.mid(0, 8)), QLatin1String(hex.mid(8, 4)),
             QLatin1String(hex.mid(12, 4)), QLatin1String(hex.mid(16, 4)),
             QLatin1String(hex.mid(20, 12)));
}

std::optional<QString> DeviceInfo::systemGuid() const
{
    const QByteArray machineId = QSysInfo::machineUniqueId();
    if (machineId.isEmpty())
        return std::nullopt;
    return guidFromMachineId(machineId);
}
