/*
 * Produces the device identifier and keeps it in the preference store. getOrCreateDeviceId returns
 * a stored one if there is one; otherwise identifierFromGuid builds it from the system GUID or
 * falls back to random characters, and the result is stored for later calls.
 */
#include "services/device_id_service.h"

#include "platform/platform_registry.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// Must equal the length of kAlphabet, which is indexed by the remainder.
constexpr int kAlphabetSize = 36;
// If 252 to 255 were kept, A to D would each come from eight byte values and the other symbols
// from seven.
constexpr int kRejectFrom = 252;
constexpr qsizetype kGroupLength = 4;
} // namespace

QString DeviceIdService::generateReadableId(const std::function<quint8()> &nextByte)
{
    QString id;
    for (qsizetype i = 0; i < 2 * kGroupLength; ++i) {
        if (i == kGroupLength)
            id += QLatin1Char('-');
        quint8 byte = nextByte();
        while (byte >= kRejectFrom)
            byte = nextByte();
        // Byte 37 leaves remainder 1 and gives "B".
        id += QLatin1Char(kAlphabet[byte % kAlphabetSize]);
    }
    return id;
}

QString DeviceIdService::generateReadableId()
{
    return generateReadableId([] { return quint8(QRandomGenerator::system()->generate() & 0xFF); });
}

QString DeviceIdService::identifierFromGuid(const std::optional<QString> &guid)
{
    static const QRegularExpression notAlphanumeric(QStringLiteral("[^A-Za-z0-9]"));
    // "{1a2b3c4d-5e6f" is cleaned to "1A2B3C4D5E6F" and gives "MAC-1A2B-3C4D"; characters after
    // the eighth are not used.
    const QString cleaned = guid ? QString(*guid).remove(notAlphanumeric).toUpper() : QString();
    if (cleaned.size() >= 2 * kGroupLength)
        return QStringLiteral("MAC-%1-%2")
            .arg(cleaned.left(kGroupLength), cleaned.mid(kGroupLength, kGroupLength));
    return QStringLiteral("MAC-") + generateReadableId();
}

QString DeviceIdService::getOrCreateDeviceId()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    const QString key = QString::fromLatin1(kGeneratedDeviceIdKey);
    if (preferences) {
        const std::optional<QString> stored = preferences->getText(key);
        // An empty stored text counts as none and is replaced below.
        if (stored && !stored->isEmpty())
            return *stored;
    }
    const DeviceInfo *deviceInfo = PlatformRegistry::instance().deviceInfo();
    QString id = identifierFromGuid(deviceInfo ? deviceInfo->systemGuid() : std::nullopt);
    if (preferences)
        preferences->setText(key, id);
    return id;
}
