/*
 * Turns a PIN into a salted record, checks an entry against such a record, and keeps the record
 * and the on/off switch in the preference store. Making and matching both go through hashOf, so
 * salt and PIN are hashed in the same order on both sides. The record savePin writes is the one
 * verifyPin later reads; verifyPin does not look at the switch, which isEnabled reports
 * separately.
 */
#include "services/parental_pin.h"

#include "platform/platform_registry.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>

namespace {

constexpr QChar kSeparator = QLatin1Char(':');

QByteArray hashOf(const QByteArray &salt, const QString &pin)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(pin.toUtf8());
    return hash.result();
}

// Every byte is looked at whatever the first difference, so the time taken tells nothing
// about how much of the hash matched.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    // Leaving early here gives away only the length, and a SHA-256 result always has 32 bytes.
    if (a.size() != b.size())
        return false;
    // A differing bit stays set once found: 0x0F against 0x0D leaves 0x02 whatever bytes follow.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

bool ParentalPin::isAcceptable(const QString &pin)
{
    if (pin.size() != kPinLength)
        return false;
    return std::all_of(pin.cbegin(), pin.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

QString ParentalPin::makeRecord(const QString &pin)
{
    if (pin.isEmpty())
        return {};
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange counts 32-bit words, not bytes: 16 / 4 = 4 words fill the salt exactly, so
    // kSaltBytes must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    return QString::fromLatin1(salt.toHex()) + kSeparator +
           QString::fromLatin1(hashOf(salt, pin).toHex());
}

bool ParentalPin::matches(const QString &record, const QString &entry)
{
    if (record.isEmpty())
        return entry.isEmpty();
    const QStringList parts = record.split(kSeparator);
    if (parts.size() != 2)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(0).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(1).toLatin1());
    // fromHex skips characters that are not hexadecimal, so a damaged salt comes out short and is
    // refused here; a shortened hash fails the size check in equalInConstantTime.
    if (salt.size() < kSaltBytes || expected.isEmpty())
        return false;
    return equalInConstantTime(hashOf(salt, entry), expected);
}

bool ParentalPin::isEnabled()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    return preferences && preferences->getBool(QString::fromLatin1(kEnabledKey)).value_or(false);
}

QString ParentalPin::storedRecord()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    return preferences ? preferences->getText(QString::fromLatin1(kRecordKey)).value_or(QString())
                       : QString();
}

QString ParentalPin::savePin(bool enabled, const QString &pin)
{
    QString record = makeRecord(pin);
    if (PreferenceStore *preferences = PlatformRegistry::instance().preferences()) {
        preferences->setBool(QString::fromLatin1(kEnabledKey), enabled);
        preferences->setText(QString::fromLatin1(kRecordKey), record);
    }
    return record;
}

bool ParentalPin::verifyPin(const QString &entry)
{
    return matches(storedRecord(), entry);
}
