/*
 * Makes random tokens and passwords from the system generator, and hashes and compares secrets
 * through SHA-256. The functions share no state.
 */
#include "secrets.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {
// Must stay a multiple of 4, because randomToken() fills the buffer in 32-bit units: 32 bytes are
// 8 units and give 64 hex characters.
constexpr int tokenBytes = 32;
constexpr int passwordLength = 10;
// Leaves out I, O, l, 0 and 1, which are easily misread when typed by hand.
constexpr char passwordAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
} // namespace

QString Secrets::randomToken()
{
    QByteArray bytes(tokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          tokenBytes / 4);
    return QString::fromLatin1(bytes.toHex());
}

QString Secrets::randomPassword()
{
    // The terminating zero is not part of the alphabet, and bounded() excludes its limit, so each
    // index is valid.
    constexpr int alphabetSize = sizeof(passwordAlphabet) - 1;
    QString password;
    for (int i = 0; i < passwordLength; ++i)
        password.append(
            QLatin1Char(passwordAlphabet[QRandomGenerator::system()->bounded(alphabetSize)]));
    return password;
}

QString Secrets::hash(const QString &secret)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool Secrets::equalInConstantTime(const QString &left, const QString &right)
{
    // Comparing digests keeps the time independent of where the texts differ and of their lengths.
    const QByteArray a = QCryptographicHash::hash(left.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(right.toUtf8(), QCryptographicHash::Sha256);
    // Collects the differing bits of all bytes without leaving the loop early; both digests are 32
    // bytes long, so one index serves both.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}
