#pragma once

#include <QString>

// Random secrets and their safe handling: only hashes of bearer secrets are stored.
class Secrets
{
public:
    static QString randomToken();
    static QString randomPassword();
    static QString hash(const QString &secret);
    static bool equalInConstantTime(const QString &left, const QString &right);
};
