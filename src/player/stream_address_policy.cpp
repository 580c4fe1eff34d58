#include "player/stream_address_policy.h"

namespace {

// libmpv takes the text before the first "://" as the protocol; anything without one is a
// local path.
QString schemeOf(const QString &address)
{
    const qsizetype separator = address.indexOf(QLatin1String("://"));
    return separator > 0 ? address.left(separator).toLower() : QString();
}

} // namespace

const QStringList &StreamAddressPolicy::allowedSchemes()
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("udp"), QStringLiteral("rtp")};
    return schemes;
}

bool StreamAddressPolicy::isAllowed(const QString &address)
{
    return allowedSchemes().contains(schemeOf(address));
}

// Classified as an offline stream, so the player ends on its card without backing off.
QString StreamAddressPolicy::refusal(const QString &address)
{
    const QString scheme = schemeOf(address);
    if (scheme.isEmpty())
        return QStringLiteral(
            "Stream not found: an address without a network scheme is not played");
    return QStringLiteral("Stream not found: addresses with the scheme \"%1\" are not played")
        .arg(scheme.left(16));
}
