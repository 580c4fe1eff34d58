#pragma once

#include <QString>

// The parental lock's four-digit PIN. Only a salted hash is kept: the record is the salt and
// the SHA-256 of salt followed by the PIN, both in hexadecimal, joined by a colon.
class ParentalPin
{
public:
    static constexpr auto kEnabledKey = "parental_enabled";
    static constexpr auto kRecordKey = "parental_pin";
    static constexpr int kSaltBytes = 16;
    static constexpr int kPinLength = 4;

    // Exactly four decimal digits.
    static bool isAcceptable(const QString &pin);

    // A record for `pin` with a fresh salt from the system's random generator; empty for an
    // empty PIN.
    static QString makeRecord(const QString &pin);
    // Whether `entry` matches `record`, compared in constant time. An empty record matches
    // only an empty entry; a damaged record matches nothing.
    static bool matches(const QString &record, const QString &entry);

    static bool isEnabled();
    static QString storedRecord();
    // Writes the switch, then the record for `pin`; returns the record written.
    static QString savePin(bool enabled, const QString &pin);
    // Checks `entry` against the stored record.
    static bool verifyPin(const QString &entry);
};
