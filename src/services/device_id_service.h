#pragma once

#include <QString>
#include <functional>
#include <optional>

// The identifier this device presents at sign-in: "MAC-XXXX-XXXX", stable for the life of
// the installation.
class DeviceIdService
{
public:
    static constexpr auto kGeneratedDeviceIdKey = "kestro_generated_device_id";
    static constexpr auto kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

    static QString getOrCreateDeviceId();

    // Eight characters in two groups of four, drawn from the secure random source.
    static QString generateReadableId();
    // The same from a given byte source; bytes of 252 and above are drawn again so that
    // every symbol is equally likely (252 = 7 × 36).
    static QString generateReadableId(const std::function<quint8()> &nextByte);

    // The identifier made from a system GUID, or a random one when the GUID has fewer than
    // eight letters and digits.
    static QString identifierFromGuid(const std::optional<QString> &guid);
};
