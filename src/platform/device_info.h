#pragma once

#include <QString>
#include <optional>

// The machine's stable identity, as a GUID text. The raw machine id is hashed with a key of
// our own first, so what leaves the machine cannot be traced back to it.
class DeviceInfo
{
public:
    std::optional<QString> systemGuid() const;

    // The hashing step on its own, for machines whose id is given.
    static QString guidFromMachineId(const QByteArray &machineId);
};
